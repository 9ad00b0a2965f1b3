# The demo's settings: the week timetable of the double's clinic 1, on the first monitor.
# Sourced by scripts/run.sh and bench/clinic_start.sh.
# write_demo_settings FILE PORT REPO
write_demo_settings() {
  cat >"$1" <<EOF_SETTINGS
[Main]
REST.url=http://127.0.0.1:$2/api
REST.user=display
REST.password=secret
Clinic.Id=1
Clinic.Department.Use=0
Clinic.Speciality.Use=0
Clinic.Worker.Use=0
Clinic.Schedule.Time.End.Skip=0
Viewer.Schedule.Type=1
Viewer.Schedule.Template0=$3/app/templates/day.html
Viewer.Schedule.Template1=$3/app/templates/week.html
Viewer.Schedule.Time.Begin=07:00:00
Viewer.Schedule.Time.End=21:00:00
Viewer.Slide.Interval=15
Viewer.Slide.People.Count=6
Viewer.Slide.Number=1
Viewer.Update.Schedule.Interval=10
Viewer.Monitor=0
Viewer.Monitor.Visible=-1
EOF_SETTINGS
}
