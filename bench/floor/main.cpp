// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// A plain QWidget of the calculator's outer size with five line edits and
// five push buttons, in the default font and style, at the same place. What
// the real program costs beyond this is what bench/startup looks for.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("HOPSUMW startup floor"));
    window.setGeometry(100, 44, 520, 375);

    for (int row = 0; row < 5; ++row) {
        auto* edit = new QLineEdit(&window);
        edit->setMaxLength(5);
        edit->setGeometry(232, 24 + 32 * row, 57, 25);
    }
    static const char* const captions[] = {"Calculate", "Continue", "Reset", "About", "Exit"};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), &window);
        button->setGeometry(40 + 78 * i, 288, 65, 25);
    }

    window.show();
    return app.exec();
}
