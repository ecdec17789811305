#pragma once

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class DateCombo;
class Variant;

// The record window: one coin at a time, the current row of rsCoin.
//
// The class is split over several files by concern:
//   frm_main.cpp          construction, layout, menus, help ids, event wiring, Form_Load / Form_Activate /
//                         Form_Unload, mnuExit_Click
//   frm_main_display.cpp  ShowRecord, ClearFields, DisableFields, EnableFields
//   frm_main_edit.cpp     the edit cycle: MakingChange, modes, change handlers, key and check-box rules,
//                         navigation, Add New, Update, Cancel, Delete, ValidateRecord, SaveRecord, sort
//   frm_main_checks.cpp   the leave checks of the amount, quantity and date boxes and the totals
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The default instance, created (and so loaded) on first use; null after it was closed.
    static frmMain* instance();

    // Start-up and the window's life.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void mnuExit_Click();

    // Record display.
    void ShowRecord();
    void ClearFields();
    void DisableFields();
    void EnableFields();

    // Puts the window into edit mode on the first change (the picture window calls it too).
    void MakingChange();

    bool isChanging() const { return mbChanging; }
    bool isAdding() const { return mbAdding; }

    // --- controls (owned by the widget tree) ---
    QLineEdit* txtDescr = nullptr;
    QLineEdit* txtCatNum = nullptr;
    QLineEdit* txtFace = nullptr;
    QLineEdit* txtYear = nullptr;
    QCheckBox* chkWantList = nullptr;
    QLineEdit* txtQuantity = nullptr;

    QTabWidget* Tab1 = nullptr;
    // General
    QComboBox* cmbCon = nullptr;
    QComboBox* cmbCou = nullptr;
    QComboBox* cmbMin = nullptr;
    QComboBox* cmbCat = nullptr;
    QComboBox* cmbTyp = nullptr;
    QComboBox* cmbFor = nullptr;
    QLineEdit* txtSerNum = nullptr;
    QLineEdit* txtMetal = nullptr;
    QLineEdit* txtErrors = nullptr;
    DateCombo* dcIssueDate = nullptr;
    // Value / Prices
    QComboBox* cmbBou = nullptr;
    QLabel* lblPrice = nullptr;
    QLineEdit* txtPricePaid = nullptr;
    QLineEdit* txtTotalPaid = nullptr;
    DateCombo* dcPurchaseDate = nullptr;
    QLineEdit* txtCatValue = nullptr;
    QLineEdit* txtTotalVal = nullptr;
    DateCombo* dcSoldDate = nullptr;
    QCheckBox* chkForSale = nullptr;
    QCheckBox* chkSold = nullptr;
    QLineEdit* txtPriceAsk = nullptr;
    QLineEdit* txtTotalSales = nullptr;
    QPushButton* cmdSoldSome = nullptr;
    // Notes
    QPlainTextEdit* txtNotes = nullptr;
    QLineEdit* txtMisc1 = nullptr;
    QLineEdit* txtMisc2 = nullptr;

    // Buttons
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdPicture = nullptr;

    // Menus; indexed arrays are used from 1 (element 0 stays null).
    QMenu* mnuFileMenu = nullptr;
    QAction* mnuBackup = nullptr;
    QAction* mnuPack = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuSortMenu = nullptr;
    std::array<QAction*, 4> mnuSort{};
    QMenu* mnuMaintain = nullptr;
    std::array<QAction*, 8> mnuMaint{};
    QMenu* mnuReportsMenu = nullptr;
    std::array<QAction*, 4> mnuRptOut{};
    std::array<QAction*, 8> mnuRpt{};
    QAction* mnuRptValue = nullptr;
    QAction* mnuRptWant = nullptr;
    QAction* mnuRptForSale = nullptr;
    QAction* mnuRptSold = nullptr;
    QAction* mnuRptSellers = nullptr;
    QAction* mnuRptCustom = nullptr;
    QMenu* mnuHelpmenu = nullptr;
    std::array<QAction*, 4> mnuHelp{};
    QAction* mnuAbout = nullptr;

    // The seven drop-downs by list code 1..7 (element 0 stays null).
    std::array<QComboBox*, 8> codeCombos{};

    // --- commands and handlers (public so that tests and other windows can reach them) ---
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdAddNew_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void chkSold_Click();
    void chkWantList_Click();
    void chkForSale_Click();
    void codeCombo_KeyDown(QComboBox* combo, int keyCode);
    void mnuSort_Click(int Index);

    void txtFace_GotFocus();
    void txtPricePaid_GotFocus();
    void txtCatValue_GotFocus();
    void txtPriceAsk_GotFocus();
    void txtQuantity_GotFocus();
    void txtTotalPaid_GotFocus();
    void txtTotalVal_GotFocus();
    void txtTotalSales_GotFocus();
    void txtFace_LostFocus();
    void txtPricePaid_LostFocus();
    void txtCatValue_LostFocus();
    void txtPriceAsk_LostFocus();
    void txtQuantity_LostFocus();
    void dcIssueDate_LostFocus();
    void dcSoldDate_LostFocus();

    // Hooks for the picture steps (empty until pictures are built).
    void pictureShowStep();
    void pictureClearStep();
    void pictureSaveStep();
    void pictureDeleteStep();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWindow();      // frm_main.cpp
    void buildMenus();       // frm_main.cpp
    void connectEditCycle(); // frm_main_edit.cpp: wires change, click and key handlers
    void connectChecks();    // frm_main_checks.cpp: wires focus handlers

    void EnterEditMode();
    void ExitEditMode();
    void ValidateRecord(bool& ok);
    void SaveRecord();
    // The amount check of one amount box and its total box (null for the face value).
    void amountCheck(QLineEdit* amount, QLineEdit* total, const QString& message);
    void dateCheck(DateCombo* box, const QString& message);
    // Gives the focus back to a refused box, keeping to one refusal at a time.
    void refuseFocus(QWidget* box);
    // A total box hands the focus to its date box (or on along the tab order when that cannot take it).
    void passFocus(QWidget* totalBox, QWidget* target);
    // The catalog sort key: the digits before the first "-", right-aligned in exactly 20 characters.
    // The issue date to store: Null when the text is no date; the century from a four-character Year.
    static Variant issueDateValue(const QString& dateText, const QString& yearText);

    bool mbChanging = false;
    bool mbAdding = false;
    bool mbRefusing = false; // a leave check is giving the focus back to its box
    static frmMain* s_instance;
};
