// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The test functions that wait in real time run in ctest entries of their
// own, side by side (SLOW in tests/CMakeLists.txt): the entry that runs the
// rest of the suite names them in HOPSUMW_TEST_APART, and the suite's init()
// skips them there.
#pragma once

#include <QByteArray>
#include <QTest>
#include <QtGlobal>

inline bool RunsApart()
{
    return qgetenv("HOPSUMW_TEST_APART").split(',').contains(QByteArray(QTest::currentTestFunction()));
}
