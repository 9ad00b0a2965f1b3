# Doxygen's input filter for the API reference: the headers' own line comments become its
# documentation. A block of // lines directly above a declaration documents that declaration
# (it becomes ///); a block followed by a blank line or a preprocessor line (a file's opening
# comment) stays a plain comment. Lines keep their numbers, so warnings point at the header.
function flush(following, i, rest, line, documents) {
  rest = following
  sub(/^[ \t]+/, "", rest)
  documents = rest != "" && substr(rest, 1, 1) != "#"
  for (i = 0; i < held; ++i) {
    line = block[i]
    if (documents) sub(/\/\//, "///", line)
    print line
  }
  held = 0
}
/^[ \t]*\/\/( |$)/ { block[held++] = $0; next }
{ flush($0); print }
END { flush("") }
