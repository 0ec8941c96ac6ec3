# Writes OUTPUT: a C++ file whose builtInMigrations() returns every NNNN_name.sql of FOLDER as a
# step, numbered by its file name, in order.
file(GLOB files "${FOLDER}/*.sql")
list(SORT files)
set(steps "")
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  string(REGEX MATCH "^([0-9]+)_" prefix ${name})
  if(NOT prefix)
    message(FATAL_ERROR "migration ${name} does not start with its number")
  endif()
  string(REGEX REPLACE "^0*([0-9]+)_.*" "\\1" number ${name})
  file(READ ${file} sql)
  string(APPEND steps "      {${number}, R\"tavrelsql(${sql})tavrelsql\"},\n")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from service/storage/migrations; do not edit.
#include \"service/storage/database.h\"

namespace tavrel::service {

const std::vector<Migration>& builtInMigrations() {
  static const std::vector<Migration> migrations{
${steps}  };
  return migrations;
}

}  // namespace tavrel::service
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
