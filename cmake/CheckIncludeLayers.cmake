# Checks the layering of the source tree from its #include lines, against a table of which
# top-level folders may include which (cmake/IncludeLayers.txt):
#   cmake -DSOURCE_DIR=<repo root> [-DTABLE=<table>] [-DBINARY_DIR=<build>] [-DLIST_EDGES=ON]
#         -P cmake/CheckIncludeLayers.cmake
# Reads every .h, .cpp and .h.in below the top-level folders but tests/, bench/, fuzz/,
# packaging/, docs/, build*/ and the build folder. Each quoted include with a folder
# ("link/BoutState.h") is an edge from the including file's top-level folder to the included
# path's; one within a folder is always allowed, one across folders must be on the table. An
# include must name a file of the tree (or a .h made from a .h.in beside it), a path from the
# root, so that none compiles only through some other include path. The folders on the
# table's core: line include no Qt header (<Q...>) outside a qt/ folder. LIST_EDGES=ON prints
# every edge across folders with its count. Angle-bracket includes are third-party; quoted
# ones without a folder (moc_x.cpp, ui_x.h) are ignored.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckIncludeLayers: pass -DSOURCE_DIR=<repo root>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT TABLE)
    set(TABLE "${SOURCE_DIR}/cmake/IncludeLayers.txt")
endif()

set(problems)

# The table: "folder: other other", '#' starts a comment. The core: line names the folders
# kept free of Qt outside their qt/ sub-folders.
file(STRINGS "${TABLE}" table_lines)
set(table_folders)
set(core_folders)
set(table_line_no 0)
foreach(line IN LISTS table_lines)
    math(EXPR table_line_no "${table_line_no} + 1")
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([^: \t]+)[ \t]*:(.*)$")
        list(APPEND problems "${TABLE}:${table_line_no}: not a line \"folder: other other\"")
        continue()
    endif()
    set(key "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" rest)
    separate_arguments(names UNIX_COMMAND "${rest}")
    foreach(name IN LISTS names)
        if(NOT IS_DIRECTORY "${SOURCE_DIR}/${name}")
            list(APPEND problems "${TABLE}:${table_line_no}: folder ${name} does not exist")
        endif()
    endforeach()
    if(key STREQUAL "core")
        list(APPEND core_folders ${names})
        continue()
    endif()
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${key}")
        list(APPEND problems "${TABLE}:${table_line_no}: folder ${key} does not exist")
    endif()
    if(key IN_LIST table_folders)
        list(APPEND problems "${TABLE}:${table_line_no}: folder ${key} has a line already")
    endif()
    list(APPEND table_folders "${key}")
    list(APPEND "may_include_${key}" ${names})
endforeach()

# The sources, folder by top-level folder.
if(BINARY_DIR)
    get_filename_component(BINARY_DIR "${BINARY_DIR}" ABSOLUTE)
    file(RELATIVE_PATH binary_rel "${SOURCE_DIR}" "${BINARY_DIR}")
    string(REGEX REPLACE "/.*" "" binary_top "${binary_rel}")
endif()
file(GLOB top_entries RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES true "${SOURCE_DIR}/*")
set(files)
foreach(top IN LISTS top_entries)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${top}" OR top STREQUAL binary_top
       OR top MATCHES "^(tests|bench|fuzz|packaging|docs|build.*|\\..*)$")
        continue()
    endif()
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.h.in")
    list(APPEND files ${found})
endforeach()
list(SORT files)

# The line of the first occurrence of a matched text in a file's content.
function(line_of content text out)
    string(FIND "${content}" "${text}" at)
    string(LENGTH "${text}" length)
    math(EXPR end "${at} + ${length}")
    string(SUBSTRING "${content}" 0 ${end} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines count)
    math(EXPR line "${count} + 1")
    set(${out} ${line} PARENT_SCOPE)
endfunction()

set(edges)
set(across 0)
set(missing_folders)
foreach(file IN LISTS files)
    string(REGEX REPLACE "/.*" "" from "${file}")
    if(NOT from IN_LIST table_folders)
        if(NOT from IN_LIST missing_folders)
            list(APPEND missing_folders "${from}")
            list(APPEND problems "${file}: folder ${from} is not in the table")
        endif()
    endif()
    file(READ "${SOURCE_DIR}/${file}" content)
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*\"[^\"\n]*/[^\"\n]*\""
           includes "${content}")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" path "${include}")
        string(REGEX REPLACE "/.*" "" to "${path}")
        if(NOT EXISTS "${SOURCE_DIR}/${path}"
           AND NOT (path MATCHES "\\.h$" AND EXISTS "${SOURCE_DIR}/${path}.in"))
            line_of("${content}" "${include}" line)
            list(APPEND problems
                 "${file}:${line}: \"${path}\" is not a file of the tree")
            continue()
        endif()
        if(to STREQUAL from)
            continue()
        endif()
        math(EXPR across "${across} + 1")
        set(edge "${from} -> ${to}")
        if(NOT edge IN_LIST edges)
            list(APPEND edges "${edge}")
            set(count_${from}__${to} 0)
        endif()
        math(EXPR count_${from}__${to} "${count_${from}__${to}} + 1")
        if(from IN_LIST table_folders AND NOT to IN_LIST "may_include_${from}")
            line_of("${content}" "${include}" line)
            list(APPEND problems "${file}:${line}: ${edge} (\"${path}\") is not allowed")
        endif()
    endforeach()
    # No Qt in the core but in its qt/ folders.
    if(from IN_LIST core_folders AND NOT file MATCHES "(^|/)qt/")
        string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*<Q[^>\n]*>" qt_includes "${content}")
        foreach(include IN LISTS qt_includes)
            string(REGEX REPLACE ".*<([^>]*)>.*" "\\1" header "${include}")
            line_of("${content}" "${include}" line)
            list(APPEND problems
                 "${file}:${line}: <${header}>: ${from} includes Qt only in qt/ folders")
        endforeach()
    endif()
endforeach()

list(LENGTH files file_count)
list(LENGTH edges edge_count)
if(LIST_EDGES)
    list(SORT edges)
    message("Includes across top-level folders (edge, count):")
    foreach(edge IN LISTS edges)
        string(REPLACE " -> " "__" key "${edge}")
        message("  ${edge}  ${count_${key}}")
    endforeach()
    foreach(folder IN LISTS table_folders)
        foreach(to IN LISTS "may_include_${folder}")
            if(NOT "${folder} -> ${to}" IN_LIST edges)
                message("  on the table but unused: ${folder} -> ${to}")
            endif()
        endforeach()
    endforeach()
endif()

if(problems)
    list(LENGTH problems problem_count)
    foreach(problem IN LISTS problems)
        message("${problem}")
    endforeach()
    message(FATAL_ERROR "${problem_count} include layering problem(s); the table is ${TABLE}")
endif()
message("Include layers: ${file_count} files read, ${across} includes across folders along "
        "${edge_count} allowed edges")
