#include "About.h"
#include "IBU_Calculator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    IBU_Calculator = new TIBU_Calculator;
    AboutBox = new TAboutBox;
    IBU_Calculator->show();
    const int status = app.exec();
    delete AboutBox;
    delete IBU_Calculator;
    return status;
}
