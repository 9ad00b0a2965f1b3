# Doxygen's input filter for the API reference: the headers' own line comments become its
# documentation. A block of // lines directly above a declaration documents that declaration
# (it becomes ///); a block followed by a blank line or a preprocessor line (a file's opening
# comment) stays a plain comment. Lines keep their numbers, so warnings point at the header.
#
# Two things of the headers are not for a reader of the reference and stay out of it:
#   - a sectioned class's section lines, "// --- file.cpp: what the section holds" (or a
#     file's name alone), with the comment lines that go on from them: they say which file
#     defines the members below (scripts/check-sections.py reads them in the headers), not
#     what a member does. They stay plain comments; a member's own text, when it comes
#     right under them, goes after a blank line;
#   - a nested class or struct under private: (a step object or record of the class's own):
#     Doxygen would list it under a "Classes" heading whose section it then leaves out. A
#     declaration becomes a blank line, a definition is put between \cond and \endcond.
function flush(following, i, rest, line, documents) {
  rest = following
  sub(/^[ \t]+/, "", rest)
  documents = rest != "" && substr(rest, 1, 1) != "#" && !section
  for (i = 0; i < held; ++i) {
    line = block[i]
    if (documents) sub(/\/\//, "///", line)
    print line
  }
  held = 0
  section = 0
}
/^[ \t]*\/\/ (--- )?[A-Za-z0-9_.]+\.cpp(:|[ \t]*$)/ {
  if (held) flush("")
  section = 1
  block[held++] = $0
  next
}
/^[ \t]*\/\/( |$)/ { block[held++] = $0; next }
/^(class|struct) / { access = "" }
/^[ \t]*(public|protected|private)[ \t]*:/ {
  access = $0
  sub(/^[ \t]*/, "", access)
  sub(/[ \t]*:.*/, "", access)
}
access == "private" && /^[ \t]+(class|struct)[ \t]+[A-Za-z0-9_]+[ \t]*;[ \t]*$/ {
  flush("")
  print ""
  next
}
access == "private" && hidden == "" && /^[ \t]+(class|struct)[ \t]+[A-Za-z0-9_]+[^;]*\{[ \t]*$/ {
  flush("")
  hidden = $0
  sub(/[^ \t].*/, "", hidden)
  hidden = hidden "}"
  print "/** \\cond */ " $0
  next
}
hidden != "" && substr($0, 1, length(hidden)) == hidden {
  hidden = ""
  print $0 " /** \\endcond */"
  next
}
# A declaration nobody wrote a line for, when it is one of two kinds whose line goes without
# saying, gets it at its end (a destructor goes without one): an override "As the base." (the reference links the member it
# reimplements), and a setter SetX declared right after its getter X "Sets what X() answers."
# (the getter's text is the property's).
{
  starts = previous ~ /^[ \t]*$/ || previous ~ /[;{}:][ \t]*$/ || previous ~ /^[ \t]*#/
  # The lines of an inline function's body declare nothing.
  before = depth
  counted = $0
  depth += gsub(/\{/, "{", counted) - gsub(/\}/, "}", counted)
  if (body >= 0 && before > body) starts = 0
  else body = -1
  if (starts && $0 ~ /\(/ && depth > before) body = before
  if (starts) {
    prior = last
    name = ""
    if (match($0, /[A-Za-z_][A-Za-z0-9_]*\(/)) name = substr($0, RSTART, RLENGTH - 1)
    last = $0 ~ /[A-Za-z0-9_]\(\)/ ? name : ""
    documented = held > 0 && !section
  }
  flush($0)
  line = $0
  if (!documented && line !~ /^[ \t]*}/ && line !~ /~[A-Za-z_]/) {
    if (line ~ /\)[^(]*[ \t](override|final)([ \t;{]|$)/) {
      if (line ~ /[;}][ \t]*$/) line = line " ///< As the base."
      else if (starts) line = "/** As the base. */ " line
    } else if (starts && prior != "" && name == "Set" prior) {
      line = "/** Sets what " prior "() answers. */ " line
    }
  }
  print line
  previous = $0
}
BEGIN { body = -1 }
END { flush("") }
