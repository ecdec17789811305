#include "records/frmMain.h"

frmMain* frmMain::s_instance = nullptr;

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) { setWindowTitle(QStringLiteral("Numora")); }
frmMain::~frmMain() = default;
frmMain* frmMain::instance() {
    if (!s_instance)
        s_instance = new frmMain;
    return s_instance;
}
void frmMain::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void frmMain::changeEvent(QEvent* event) { QMainWindow::changeEvent(event); }
