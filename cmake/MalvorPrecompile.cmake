# Precompiled headers for the targets with many sources: most of a source's compile time is
# spent on the standard, Qt and GoogleTest headers, which are read once per target instead.
# Off for the Debian package's build, which is made once and must not depend on them.
option(MALVOR_PCH "Precompile the common headers of the larger targets" ON)

set(MALVOR_PCH_STD <algorithm> <array> <cstdint> <cstring> <functional> <memory> <optional>
    <stdexcept> <string> <vector>)
set(MALVOR_PCH_QT <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList>
    <QTemporaryDir>)
set(MALVOR_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QDialog> <QLabel> <QPushButton>
    <QWidget>)
set(MALVOR_PCH_TEST <gtest/gtest.h>)

# malvor_precompile(target [QT] [WIDGETS] [TEST])
function(malvor_precompile target)
    if(NOT MALVOR_PCH OR MALVOR_PACKAGING)
        return()
    endif()
    cmake_parse_arguments(P "QT;WIDGETS;TEST" "" "" ${ARGN})
    set(headers ${MALVOR_PCH_STD})
    if(P_QT)
        list(APPEND headers ${MALVOR_PCH_QT})
    endif()
    if(P_WIDGETS)
        list(APPEND headers ${MALVOR_PCH_WIDGETS})
    endif()
    if(P_TEST)
        list(APPEND headers ${MALVOR_PCH_TEST})
        if(P_WIDGETS)
            list(APPEND headers <QTest>)
        endif()
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
    # GCC before 13 forgets the diagnostic pragmas of a precompiled header, among them the
    # standard library's own, which silence these warnings inside its string code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
            -Wno-stringop-overread)
    endif()
endfunction()
