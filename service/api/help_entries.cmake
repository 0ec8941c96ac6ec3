# Writes OUTPUT: a C++ file whose helpEntriesJson() returns the help entries file INPUT as it is.
file(READ ${INPUT} entries)
file(WRITE ${OUTPUT}.new "// Generated from web/help/helpEntries.json; do not edit.
#include \"service/api/help_answer.h\"

namespace tavrel::service {

std::string_view helpEntriesJson() {
  return R\"tavreljson(${entries})tavreljson\";
}

}  // namespace tavrel::service
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
