# Building an issue into a reader.
#
# zq49_add_issue(NAME <name> MANIFEST <manifest.json> OUTDIR <folder>
#                [INCLUDE_DIRS <folder>...] [DEPENDS <target or file>...])
#   Runs `zq49 build` at build time (relative file names in the manifest are looked up beside it,
#   then in each INCLUDE_DIRS folder; DEPENDS names what makes generated inputs), and compiles the
#   generated tables into the static library <name>, which a reader links for compiled_issue().
#   OUTDIR receives archive.bin, issue_tables.cpp and issue.json.
#
# zq49_add_program_file(TARGET <name> READER <executable target> ISSUE <issue name>
#                       DIRECTORY <folder>)
#   Appends the issue's archive to the reader's executable as <folder>/ZQ#49.EXE and puts the
#   issue's issue.json beside it, in a target <name> built by default. The READER must link the
#   library of the same ISSUE, or its tables would not describe the archive behind it.

function(zq49_add_issue)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;MANIFEST;OUTDIR" "INCLUDE_DIRS;DEPENDS")
    foreach(required NAME MANIFEST OUTDIR)
        if(NOT arg_${required})
            message(FATAL_ERROR "zq49_add_issue: ${required} is required")
        endif()
    endforeach()
    get_filename_component(manifest "${arg_MANIFEST}" ABSOLUTE)
    get_filename_component(outdir "${arg_OUTDIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    set(outputs "${outdir}/archive.bin" "${outdir}/issue_tables.cpp" "${outdir}/issue.json")
    set(include_options)
    foreach(dir IN LISTS arg_INCLUDE_DIRS)
        get_filename_component(dir "${dir}" ABSOLUTE)
        list(APPEND include_options --include "${dir}")
    endforeach()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND zq49 build "${manifest}" "${outdir}" ${include_options}
                --depfile "${outdir}/inputs.d"
        DEPENDS zq49 "${manifest}" ${arg_DEPENDS}
        DEPFILE "${outdir}/inputs.d"
        COMMENT "Packing the issue ${arg_NAME}"
        VERBATIM)
    add_custom_target(${arg_NAME}_pack DEPENDS ${outputs})
    add_library(${arg_NAME} STATIC "${outdir}/issue_tables.cpp")
    add_dependencies(${arg_NAME} ${arg_NAME}_pack)
    target_include_directories(${arg_NAME} PUBLIC "${CMAKE_SOURCE_DIR}")
    set_target_properties(${arg_NAME} PROPERTIES ZQ49_ISSUE_DIR "${outdir}")
endfunction()

function(zq49_add_program_file)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;READER;ISSUE;DIRECTORY" "")
    foreach(required TARGET READER ISSUE DIRECTORY)
        if(NOT arg_${required})
            message(FATAL_ERROR "zq49_add_program_file: ${required} is required")
        endif()
    endforeach()
    # The issue may be defined in a folder added later: its folder is looked up at generation time.
    set(issue_dir "$<TARGET_PROPERTY:${arg_ISSUE},ZQ49_ISSUE_DIR>")
    get_filename_component(dir "${arg_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    # CMake takes no "#" in a rule's output or command line: a stamp stands for the program file,
    # and the script names it.
    set(stamp "${dir}/program-file.stamp")
    set(append_archive "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/append_archive.sh")
    add_custom_command(
        OUTPUT "${stamp}" "${dir}/issue.json"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
        COMMAND "${append_archive}" "$<TARGET_FILE:${arg_READER}>" "${issue_dir}/archive.bin"
                "${dir}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${issue_dir}/issue.json" "${dir}/issue.json"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS ${arg_READER} "${issue_dir}/archive.bin" "${issue_dir}/issue.json"
                "${append_archive}"
        COMMENT "Appending the archive of ${arg_ISSUE} to ${arg_READER} in ${dir}"
        VERBATIM)
    add_custom_target(${arg_TARGET} ALL DEPENDS "${stamp}" "${dir}/issue.json")
    add_dependencies(${arg_TARGET} ${arg_ISSUE}_pack)
endfunction()
