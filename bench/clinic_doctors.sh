#!/usr/bin/env bash
# A data set for the clinic service double (its --data file) with N doctors in clinic 1,
# for measuring the display's start at scale:
#
#   bench/clinic_doctors.sh 1000 > doctors.json
#   clinic_double --data doctors.json
#
# Every doctor works Monday to Saturday in two periods whose times move with the doctor's
# number, every seventh has an absence on one weekday, and the doctors spread over the
# sample's specialities and departments; the set is the same on every run.
set -euo pipefail

count=${1:?usage: clinic_doctors.sh COUNT}
[[ $count =~ ^[0-9]+$ ]] || { echo "clinic_doctors.sh: COUNT must be a number" >&2; exit 2; }

specialities=("Терапевт" "Хирург" "Невролог" "Офтальмолог" "Кардиолог" "Оториноларинголог"
  "Врач УЗИ" "Травматолог-ортопед" "Педиатр")
departments=(11 12 21 31 32 10 20 30)
surnames=("Иванов" "Петров" "Сидоров" "Кузнецов" "Смирнов" "Попов" "Васильев" "Морозов" "Новиков" "Волков")
initials=("А.В." "Д.С." "И.Н." "Е.А." "О.И." "П.А." "Т.Ю." "С.О." "М.П." "Н.К.")

printf '{"clinics":[{"clinicId":1,"clinicName":"ГБУЗ «Городская поликлиника № 3»"}],\n'
printf '"specialities":['
for i in "${!specialities[@]}"; do
  ((i)) && printf ','
  printf '{"specialityId":%d,"specialityName":"%s"}' $((i + 1)) "${specialities[i]}"
done
printf '],\n"departments":{"1":[{"departmentId":10,"departmentName":"Терапевтическое отделение","childs":['
printf '{"departmentId":11,"departmentName":"Участковая служба"},{"departmentId":12,"departmentName":"Дневной стационар"}]},'
printf '{"departmentId":20,"departmentName":"Хирургическое отделение","childs":[{"departmentId":21,"departmentName":"Травматологический пункт"}]},'
printf '{"departmentId":30,"departmentName":"Консультативно-диагностическое отделение","childs":['
printf '{"departmentId":31,"departmentName":"Ультразвуковая диагностика","childs":[{"departmentId":32,"departmentName":"Кабинет УЗИ сосудов"}]}]}]},\n'
printf '"doctors":['
for ((n = 0; n < count; n++)); do
  ((n)) && printf ',\n'
  s=$((n % ${#specialities[@]}))
  surname=${surnames[n % ${#surnames[@]}]}
  initial=${initials[(n / ${#surnames[@]}) % ${#initials[@]}]}
  begin=$((7 + n % 4))
  periods=""
  for day in 1 2 3 4 5 6; do
    [[ -n $periods ]] && periods+=","
    printf -v day_periods '"%d":[{"begin":"%02d:00","end":"%02d:30"},{"begin":"%02d:00","end":"%02d:00"}]' \
      "$day" "$begin" $((begin + 3)) $((begin + 4)) $((begin + 8))
    periods+=$day_periods
  done
  absences=""
  if ((n % 7 == 3)); then printf -v absences '"%d":"Отпуск"' $((n % 5 + 1)); fi
  printf '{"workerId":%d,"clinicId":1,"departmentId":%d,"specialityId":%d,"specialityName":"%s",' \
    $((1000 + n)) "${departments[n % ${#departments[@]}]}" $((s + 1)) "${specialities[s]}"
  printf '"doctorFio":"%s %s № %d","workerName":"%s %s","status":0,"room":"%d","idAsText":false,' \
    "$surname" "$initial" $((n + 1)) "$surname" "$initial" $((100 + n % 400))
  printf '"periods":{%s},"absences":{%s}}' "$periods" "$absences"
done
printf ']}\n'
