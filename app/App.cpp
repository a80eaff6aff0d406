#include "App.h"

#include "About.h"
#include "IBU_Calculator.h"

#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle(applicationFilePath()));
    setWindowIcon(EmblemIcon());
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error);
        return true;
    }
}

void TApplication::ShowError(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, applicationName(),
                    QString::fromUtf8(error.what()) + QLatin1Char('.'), QMessageBox::Ok,
                    activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void TApplication::CreateForms()
{
    IBU_Calculator = new TIBU_Calculator;
    AboutBox = new TAboutBox;
}

void TApplication::ShowMainForm()
{
    // Whatever state the desktop asked for, the window opens as laid out.
    IBU_Calculator->setWindowState(Qt::WindowNoState);
    IBU_Calculator->show();
}

void TApplication::DestroyForms()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete IBU_Calculator;
    IBU_Calculator = nullptr;
}
