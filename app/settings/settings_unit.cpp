// The settings part of the application keeps no process-wide state of its own yet.
