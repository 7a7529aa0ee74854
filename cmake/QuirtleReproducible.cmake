# Reproducible builds: two builds of one commit, in different folders, give the same bytes.
# - No build paths in the output: source and build folders are rewritten in debug information,
#   __FILE__ and the assembler's file names. The build folder is mapped last, so it wins when it
#   lies inside the source folder.
# - No link time in the output: the PE header's TimeDateStamp is left at zero instead of the
#   moment of linking.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
  "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
