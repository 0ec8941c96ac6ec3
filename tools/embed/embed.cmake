# Links folders and files into a target as read-only data, through an assembler `.incbin`.
#
#   tavrel_embed_tree(<target> <symbol> <folder> <top> [SKIP <regex>] [DEPENDS <files>...])
#     packs every file under <folder> with tavrel-embed, names under "<top>/", leaving out paths
#     that match SKIP; repacks when a file
#     in the folder changes or, for a folder that another build step writes, when one of DEPENDS
#     (that step's stamp) changes.
#   tavrel_embed_file(<target> <symbol> <file>)
#     links one file's bytes as they are.
#
# Either defines the C symbols <symbol>_begin and <symbol>_end around the bytes.

function(_tavrel_embed_incbin target symbol data)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.S")
  file(CONFIGURE OUTPUT "${asm}" @ONLY CONTENT [[
    .section .rodata.@symbol@,"a",@progbits
    .global @symbol@_begin
    .global @symbol@_end
    .balign 16
@symbol@_begin:
    .incbin "@data@"
@symbol@_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits
]])
  target_sources(${target} PRIVATE "${asm}")
  # The assembler cannot tell the build that it read the data file.
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${data}")
endfunction()

function(tavrel_embed_tree target symbol folder top)
  cmake_parse_arguments(arg "" "SKIP" "DEPENDS" ${ARGN})
  # A generated folder is not globbed: its step may delete files the glob saw at configure time.
  set(files)
  if(NOT arg_DEPENDS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
  endif()
  set(blob "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.tree")
  add_custom_command(
    OUTPUT "${blob}"
    COMMAND tavrel-embed "${blob}" "${folder}" "${top}" ${arg_SKIP}
    DEPENDS tavrel-embed ${files} ${arg_DEPENDS}
    COMMENT "Packing ${top} from ${folder}"
    VERBATIM)
  _tavrel_embed_incbin(${target} ${symbol} "${blob}")
endfunction()

function(tavrel_embed_file target symbol file)
  _tavrel_embed_incbin(${target} ${symbol} "${file}")
endfunction()
