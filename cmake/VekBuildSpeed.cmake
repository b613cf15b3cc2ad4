# What keeps a build from nothing short on a small machine: a fast linker, tests compiled for
# the speed of building (their own code is not what they measure), and the headers of the
# test programs precompiled once for every group of them that is built alike.

# The first of mold and lld that the compiler can drive; the system's linker otherwise.
include(CheckLinkerFlag)
foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" VEK_HAS_LINKER_${linker})
    if(VEK_HAS_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        break()
    endif()
endforeach()

option(VEK_PCH "Precompile the headers the test programs include most" ON)

# Test code at the first level of optimisation and, but in the sanitizer build, without
# debugging information: a failing test names its file and line itself.
set(VEK_TEST_COMPILE_OPTIONS)
if(NOT VEK_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    set(VEK_TEST_COMPILE_OPTIONS -O1 -g0)
endif()

# The headers precompiled for a test program, by what it is built with.
set(VEK_PCH_ALWAYS
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <chrono> <cstdint> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <span> <string> <string_view> <vector>)
set(VEK_PCH_QT_CORE_LIB
    <QCoreApplication> <QDir> <QElapsedTimer> <QFile> <QObject> <QProcess> <QString>
    <QTemporaryDir> <QTimer>)
set(VEK_PCH_QT_GUI_LIB <QColor> <QFont> <QImage> <QPainter>)
set(VEK_PCH_QT_WIDGETS_LIB <QApplication> <QWidget>)
set(VEK_PCH_QT_NETWORK_LIB <QHostAddress> <QTcpServer> <QTcpSocket> <QUdpSocket>)

# The compile definitions and options `target` takes from everything it links, in `out`.
function(vek_interface_of target out)
    set(seen)
    set(queue ${target})
    set(found)
    while(queue)
        list(POP_FRONT queue item)
        # What a library links only ($<LINK_ONLY:...>) gives its users nothing to compile with;
        # other expressions name no target here.
        if(NOT TARGET "${item}" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND queue ${aliased})
            continue()
        endif()
        foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
                         INTERFACE_POSITION_INDEPENDENT_CODE)
            get_target_property(value ${item} ${property})
            if(value)
                list(APPEND found "${property}=${value}")
            endif()
        endforeach()
        # The target's own links, then what each library passes on to its users.
        set(links)
        if(item STREQUAL target)
            get_target_property(links ${item} LINK_LIBRARIES)
        endif()
        get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            if(link AND NOT link MATCHES "-NOTFOUND$")
                list(APPEND queue "${link}")
            endif()
        endforeach()
    endwhile()
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS POSITION_INDEPENDENT_CODE)
        get_target_property(value ${target} ${property})
        if(value)
            list(APPEND found "own ${property}=${value}")
        endif()
    endforeach()
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Groups the test programs by how their units are built (a unit takes a precompiled header
# only when built with the same definitions and options); the first of each group of two or
# more precompiles the headers its Qt modules need, and the others use them.
function(vek_share_test_pch)
    if(NOT VEK_PCH)
        return()
    endif()
    get_property(targets GLOBAL PROPERTY VEK_TEST_TARGETS)
    set(groups)
    foreach(target IN LISTS targets)
        vek_interface_of(${target} interface)
        string(MD5 group "${interface}")
        if(NOT group IN_LIST groups)
            list(APPEND groups ${group})
            set(headers ${VEK_PCH_ALWAYS})
            foreach(module QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB)
                if(interface MATCHES "${module}")
                    list(APPEND headers ${VEK_PCH_${module}})
                endif()
            endforeach()
            set(headers_${group} ${headers})
        endif()
        list(APPEND members_${group} ${target})
    endforeach()
    foreach(group IN LISTS groups)
        list(LENGTH members_${group} count)
        if(count LESS 2)
            continue()
        endif()
        list(POP_FRONT members_${group} first)
        target_precompile_headers(${first} PRIVATE ${headers_${group}})
        foreach(target IN LISTS members_${group})
            target_precompile_headers(${target} REUSE_FROM ${first})
        endforeach()
    endforeach()
endfunction()
