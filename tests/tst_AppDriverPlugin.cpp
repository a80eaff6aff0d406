// A Qt generic plugin that tst_AppExit loads into the real hopsumw (through
// QT_QPA_GENERIC_PLUGINS) to act as the user: once the main window is up it
// does what HOPSUMW_DRIVE names and prints what it did on standard output.
//   exit   press the Exit button
//   close  close the main window as the window system does for the window
//          menu's Close or Alt+F4
//   title  print the application title, then close as above
#include <QApplication>
#include <QGenericPlugin>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("IBU_Calculator") && widget->isVisible()
            && widget->windowHandle() && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

void Report(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class TDriver : public QObject {
public:
    TDriver()
    {
        Poll.setInterval(20);
        connect(&Poll, &QTimer::timeout, this, &TDriver::Drive);
        Poll.start();
    }

private:
    void Drive()
    {
        QWidget* main = MainWindow();
        if (!main)
            return;
        Poll.stop();
        const QByteArray action = qgetenv("HOPSUMW_DRIVE");
        if (action == "exit") {
            auto* exitButton = main->findChild<QPushButton*>(QStringLiteral("ExitButton"));
            Report(QStringLiteral("drove: exit"));
            if (exitButton)
                exitButton->click();
        } else if (action == "close" || action == "title") {
            if (action == "title")
                Report(QStringLiteral("title: ") + QCoreApplication::applicationName());
            Report(QStringLiteral("drove: close"));
            main->windowHandle()->close();
        } else {
            Report(QStringLiteral("drove: nothing for '%1'").arg(QString::fromLatin1(action)));
        }
    }

    QTimer Poll;
};

}  // namespace

class TAppDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tst_AppDriverPlugin.json")
public:
    QObject* create(const QString&, const QString&) override { return new TDriver; }
};

#include "tst_AppDriverPlugin.moc"
