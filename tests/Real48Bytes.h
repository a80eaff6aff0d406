// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Helpers shared by the arithmetic tests: Real48 from and to readable bytes.
#pragma once

#include "ExtendedValues.h"
#include "Real48.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QTest>

// "85 01 5C 6C F8 07" -> the six bytes in storage order.
inline calc::Real48 Real48FromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    Q_ASSERT(bytes.size() == 6);
    calc::Real48 r;
    for (int i = 0; i < 6; ++i)
        r.Bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return r;
}

inline QString Real48ToHex(const calc::Real48& r)
{
    QByteArray raw(reinterpret_cast<const char*>(r.Bytes.data()), 6);
    return QString::fromLatin1(raw.toHex(' ').toUpper());
}

Q_DECLARE_METATYPE(calc::Real48)

// Failure messages show the bytes.
namespace QTest {
template <>
inline char* toString(const calc::Real48& r)
{
    return qstrdup(qPrintable(Real48ToHex(r)));
}
}  // namespace QTest
