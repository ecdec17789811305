/*
 * Creates the QApplication first, since widgets need one, then shows frmMain's instance and runs
 * the event loop.
 */
#include "records/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numora"));
    frmMain* window = frmMain::instance();
    window->show();
    return QApplication::exec();
}
