// The record window's construction (controls, pages, buttons, menus, help numbers, tab order) and its
// life: the start-up, the refill of the code lists on activation, the close and Exit.

#include "common/date_format.h"
#include "common/handle_error.h"
#include "common/list_codes.h"
#include "common/program_end.h"
#include "common/program_state.h"
#include "platform/runtime/file_ops.h"
#include "platform/ui/date_combo.h"
#include "platform/ui/help_context.h"
#include "records/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <span>

// Builds the coin window out of small factory helpers and ties it to the shared database objects
// while it is open. instance() constructs the window and then runs Form_Load, which sets the paths
// and flags, opens the database, fills the drop-downs through Form_Activate and displays the first
// row. Later activations come back to Form_Activate through changeEvent and refill the lists
// flagged in gReloadList. Closing forgets the instance and closes the record set and the database
// in Form_Unload. A list code from 1 to 7 links gReloadList, codeList and codeCombos, so all three
// must agree on its meaning.
frmMain* frmMain::s_instance = nullptr;

namespace {

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength, int helpId) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // A maxLength of 0 means that no limit is set here and the line edit keeps Qt's own default.
    // The amount, year and quantity boxes are made that way.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    HelpContext::set(box, helpId);
    return box;
}

QComboBox* makeList(QWidget* parent, const char* name, int helpId) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // The user can only choose an entry, never type one, so a choice always has the key that
    // Form_Activate stored with the entry.
    combo->setEditable(false);
    combo->setInsertPolicy(QComboBox::NoInsert);
    HelpContext::set(combo, helpId);
    return combo;
}

DateCombo* makeDateBox(QWidget* parent, const char* name, int helpId) {
    auto* box = new DateCombo(parent);
    box->setObjectName(QLatin1String(name));
    HelpContext::set(box, helpId);
    return box;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const char* caption, int helpId) {
    auto* check = new QCheckBox(QString::fromUtf8(caption), parent);
    check->setObjectName(QLatin1String(name));
    HelpContext::set(check, helpId);
    return check;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, int helpId) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // The modes hide and show buttons; the others keep their places instead of spreading into the gaps.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    HelpContext::set(button, helpId);
    return button;
}

// The control must exist before its caption, because the buddy link needs the pointer. The link
// also lets accessibility tools name the control by its caption.
QLabel* makeCaption(QWidget* parent, const char* caption, QWidget* control) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(control);
    return label;
}

// A caption above its control, at (row, column) of a grid whose rows come in pairs.
void addCaptioned(QGridLayout* grid, int pair, int column, QLabel* caption, QWidget* control) {
    // Pair 0 takes rows 0 and 1, pair 1 rows 2 and 3, pair 2 rows 4 and 5. Controls placed without
    // a caption have to use the odd rows to line up with the others.
    grid->addWidget(caption, pair * 2, column);
    grid->addWidget(control, pair * 2 + 1, column);
}

// The menu owns the action it creates, so the pointers kept in the window are not to be deleted.
QAction* addEntry(QMenu* menu, const char* name, const char* caption, int helpId) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    HelpContext::set(action, helpId);
    return action;
}

struct MenuEntry {
    const char* caption;
    int help;
};

// An indexed array of entries, "name(1)", "name(2)", ... from element 1 (element 0 stays null). With
// check marks exactly one entry carries one: the first at the start, then the one chosen last. No
// exclusive QActionGroup keeps that one, since a menu draws the entries of such a group as radio buttons.
void addIndexedEntries(QMenu* menu, const char* name, std::initializer_list<MenuEntry> entries,
                       std::span<QAction*> actions, bool checkMarks = false) {
    // The array needs one element more than there are entries, since element 0 is not used: three
    // sort entries go with an array of four.
    Q_ASSERT(entries.size() + 1 == actions.size());
    std::size_t index = 0;
    for (const MenuEntry& entry : entries) {
        ++index;
        QAction* action = addEntry(menu, name, entry.caption, entry.help);
        // This replaces the plain name that addEntry has just set, so that the second sort entry
        // is called "mnuSort(2)" and the names within the array stay distinct.
        action->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        if (checkMarks) {
            action->setCheckable(true);
            action->setChecked(index == 1);
        }
        actions[index] = action;
    }
    if (!checkMarks)
        return;
    // The connections are made in a second pass, when the whole array is filled. Each lambda holds
    // a view of the caller's array and not a copy, so the array must live as long as the menu can
    // still trigger its entries.
    for (QAction* chosen : actions.subspan(1)) {
        // Qt toggles a checkable action before it emits triggered, so choosing the marked entry
        // again would clear its mark. Going over the whole array puts it back and clears the
        // others. setChecked emits toggled but not triggered, so the handler does not call itself.
        QObject::connect(chosen, &QAction::triggered, menu, [chosen, actions] {
            for (QAction* action : actions.subspan(1))
                action->setChecked(action == chosen);
        });
    }
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption, int helpId) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    HelpContext::set(menu, helpId);
    // HelpContext::get reads the number from the very object it is given. The menu and the action
    // that stands for it in the menu bar are two objects, so both get the number.
    HelpContext::set(menu->menuAction(), helpId);
    return menu;
}

} // namespace

// The wiring comes last because it needs the controls and menu entries that the two build steps
// create. No data is read here: a window constructed directly, without instance(), still needs
// Form_Load.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Numora"));
    buildWindow();
    buildMenus();
    connectEditCycle();
    connectChecks();
}

// The comparison matters because closeEvent clears the pointer earlier, and a new default window
// may have been created before this one is destroyed. That newer pointer must survive.
frmMain::~frmMain() {
    if (s_instance == this)
        s_instance = nullptr;
}

frmMain* frmMain::instance() {
    if (!s_instance) {
        // The pointer is set before Form_Load runs, so a call of instance() during loading gets
        // this same window and does not start a second one. The window is returned loaded, but
        // this method does not show it.
        s_instance = new frmMain;
        s_instance->setAttribute(Qt::WA_DeleteOnClose);
        s_instance->Form_Load();
    }
    return s_instance;
}

void frmMain::buildWindow() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("VideoSoftElastic1"));
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);

    // --- the identity row ---
    auto* top = new QGridLayout;
    txtDescr = makeBox(central, "txtDescr", 80, 21);
    txtCatNum = makeBox(central, "txtCatNum", 30, 22);
    txtFace = makeBox(central, "txtFace", 0, 23);
    txtYear = makeBox(central, "txtYear", 0, 24);
    chkWantList = makeCheck(central, "chkWantList", "Want List", 26);
    txtQuantity = makeBox(central, "txtQuantity", 0, 27);
    addCaptioned(top, 0, 0, makeCaption(central, "Description", txtDescr), txtDescr);
    addCaptioned(top, 0, 1, makeCaption(central, "Catalog Number", txtCatNum), txtCatNum);
    addCaptioned(top, 0, 2, makeCaption(central, "Face Value", txtFace), txtFace);
    addCaptioned(top, 0, 3, makeCaption(central, "Year", txtYear), txtYear);
    // Row 1 is the control row of pair 0, which puts the check box level with the boxes beside it.
    top->addWidget(chkWantList, 1, 4); // a check box carries its caption itself
    addCaptioned(top, 0, 5, makeCaption(central, "Quantity", txtQuantity), txtQuantity);
    top->setColumnStretch(0, 4);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(2, 1);
    top->setColumnStretch(3, 1);
    top->setColumnStretch(5, 1);
    main->addLayout(top);

    // --- the tab with its three pages ---
    Tab1 = new QTabWidget(central);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    main->addWidget(Tab1, 1);

    // The page starts without a parent. addTab hands it to Tab1, which owns it from then on; the
    // other two pages work the same way.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("VideoSoftElastic2"));
    auto* generalGrid = new QGridLayout(general);
    cmbCon = makeList(general, "cmbCon", 36);
    cmbCou = makeList(general, "cmbCou", 28);
    cmbMin = makeList(general, "cmbMin", 25);
    cmbCat = makeList(general, "cmbCat", 33);
    cmbTyp = makeList(general, "cmbTyp", 29);
    cmbFor = makeList(general, "cmbFor", 30);
    txtSerNum = makeBox(general, "txtSerNum", 80, 31);
    txtMetal = makeBox(general, "txtMetal", 80, 32);
    txtErrors = makeBox(general, "txtErrors", 50, 39);
    dcIssueDate = makeDateBox(general, "dcIssueDate", 40);
    addCaptioned(generalGrid, 0, 0, makeCaption(general, "Condition", cmbCon), cmbCon);
    addCaptioned(generalGrid, 1, 0, makeCaption(general, "Country", cmbCou), cmbCou);
    addCaptioned(generalGrid, 2, 0, makeCaption(general, "Mint", cmbMin), cmbMin);
    addCaptioned(generalGrid, 0, 1, makeCaption(general, "Category", cmbCat), cmbCat);
    addCaptioned(generalGrid, 1, 1, makeCaption(general, "Type", cmbTyp), cmbTyp);
    addCaptioned(generalGrid, 2, 1, makeCaption(general, "Format", cmbFor), cmbFor);
    addCaptioned(generalGrid, 3, 1, makeCaption(general, "Serial Number", txtSerNum), txtSerNum);
    addCaptioned(generalGrid, 0, 2, makeCaption(general, "Metal Content", txtMetal), txtMetal);
    addCaptioned(generalGrid, 1, 2, makeCaption(general, "Errors", txtErrors), txtErrors);
    addCaptioned(generalGrid, 2, 2, makeCaption(general, "Issue Date", dcIssueDate), dcIssueDate);
    // Four pairs use rows 0 to 7. The empty row 8 takes the spare height, so the controls stay
    // together at the top of the page.
    generalGrid->setRowStretch(8, 1);
    for (int column = 0; column < 3; ++column)
        generalGrid->setColumnStretch(column, 1);
    Tab1->addTab(general, QStringLiteral("General"));

    auto* prices = new QWidget;
    prices->setObjectName(QStringLiteral("VideoSoftElastic3"));
    auto* pricesGrid = new QGridLayout(prices);
    cmbBou = makeList(prices, "cmbBou", 43);
    txtPricePaid = makeBox(prices, "txtPricePaid", 0, 43);
    txtTotalPaid = makeBox(prices, "txtTotalPaid", 0, 43);
    dcPurchaseDate = makeDateBox(prices, "dcPurchaseDate", 41);
    txtCatValue = makeBox(prices, "txtCatValue", 0, 44);
    txtTotalVal = makeBox(prices, "txtTotalVal", 0, 44);
    dcSoldDate = makeDateBox(prices, "dcSoldDate", 42);
    chkForSale = makeCheck(prices, "chkForSale", "For Sale", 45);
    chkSold = makeCheck(prices, "chkSold", "Sold", 45);
    txtPriceAsk = makeBox(prices, "txtPriceAsk", 0, 46);
    txtTotalSales = makeBox(prices, "txtTotalSales", 0, 46);
    cmdSoldSome = makeButton(prices, "cmdSoldSome", "S&old Some", 64);
    // This is the only caption kept in a field and given an object name, so code outside this
    // method can reach it.
    lblPrice = makeCaption(prices, "Price Paid", txtPricePaid);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    addCaptioned(pricesGrid, 0, 0, makeCaption(prices, "Bought From", cmbBou), cmbBou);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkForSale);
    flags->addWidget(chkSold);
    flags->addStretch(1);
    // Row 3 is the control row of pair 1, so the two check boxes stand level with the Catalog
    // Value box.
    pricesGrid->addLayout(flags, 3, 0);
    addCaptioned(pricesGrid, 0, 1, lblPrice, txtPricePaid);
    addCaptioned(pricesGrid, 1, 1, makeCaption(prices, "Catalog Value", txtCatValue), txtCatValue);
    addCaptioned(pricesGrid, 2, 1, makeCaption(prices, "Selling Price", txtPriceAsk), txtPriceAsk);
    addCaptioned(pricesGrid, 0, 2, makeCaption(prices, "Total Paid", txtTotalPaid), txtTotalPaid);
    addCaptioned(pricesGrid, 1, 2, makeCaption(prices, "Total Value", txtTotalVal), txtTotalVal);
    addCaptioned(pricesGrid, 2, 2, makeCaption(prices, "Total Sales", txtTotalSales), txtTotalSales);
    addCaptioned(pricesGrid, 0, 3, makeCaption(prices, "Purchase Date", dcPurchaseDate), dcPurchaseDate);
    addCaptioned(pricesGrid, 1, 3, makeCaption(prices, "Date Sold", dcSoldDate), dcSoldDate);
    // Row 5 is the control row of pair 2, level with the Selling Price and Total Sales boxes.
    pricesGrid->addWidget(cmdSoldSome, 5, 3);
    pricesGrid->setRowStretch(6, 1);
    for (int column = 0; column < 4; ++column)
        pricesGrid->setColumnStretch(column, 1);
    Tab1->addTab(prices, QStringLiteral("Value / Prices"));

    auto* notes = new QWidget;
    notes->setObjectName(QStringLiteral("VideoSoftElastic4"));
    auto* notesGrid = new QGridLayout(notes);
    txtNotes = new QPlainTextEdit(notes);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in every other box of the window.
    txtNotes->setTabChangesFocus(true);
    HelpContext::set(txtNotes, 47);
    txtMisc1 = makeBox(notes, "txtMisc1", 50, 48);
    txtMisc2 = makeBox(notes, "txtMisc2", 50, 48);
    notesGrid->addWidget(makeCaption(notes, "Notes", txtNotes), 0, 0, 1, 4);
    notesGrid->addWidget(txtNotes, 1, 0, 1, 4);
    notesGrid->addWidget(makeCaption(notes, "Misc. 1", txtMisc1), 2, 0);
    notesGrid->addWidget(txtMisc1, 2, 1);
    notesGrid->addWidget(makeCaption(notes, "Misc. 2", txtMisc2), 2, 2);
    notesGrid->addWidget(txtMisc2, 2, 3);
    notesGrid->setRowStretch(1, 1);
    notesGrid->setColumnStretch(1, 1);
    notesGrid->setColumnStretch(3, 1);
    Tab1->addTab(notes, QStringLiteral("Notes"));

    // --- the two button rows; Cancel and Update share the cells of Delete and Find ---
    auto* buttons = new QGridLayout;
    cmdFirst = makeButton(central, "cmdFirst", "Firs&t", 14);
    cmdPrevious = makeButton(central, "cmdPrevious", "&Previous", 14);
    cmdNext = makeButton(central, "cmdNext", "&Next", 14);
    cmdLast = makeButton(central, "cmdLast", "&Last", 14);
    cmdAddNew = makeButton(central, "cmdAddNew", "&Add New", 9);
    cmdDelete = makeButton(central, "cmdDelete", "&Delete", 13);
    cmdFind = makeButton(central, "cmdFind", "F&ind", 15);
    cmdCancel = makeButton(central, "cmdCancel", "&Cancel", 11);
    cmdUpdate = makeButton(central, "cmdUpdate", "&Update", 10);
    cmdPicture = makeButton(central, "cmdPicture", "Picture", 8);
    buttons->addWidget(cmdFirst, 0, 0);
    buttons->addWidget(cmdPrevious, 0, 1);
    buttons->addWidget(cmdNext, 0, 2);
    buttons->addWidget(cmdLast, 0, 3);
    buttons->addWidget(cmdAddNew, 1, 0);
    buttons->addWidget(cmdDelete, 1, 1);
    // Only one button of a shared cell should be visible at a time. A hidden button keeps its size
    // through makeButton, so the cell fits the larger of the two and the row does not shift when
    // they change places.
    buttons->addWidget(cmdCancel, 1, 1);
    buttons->addWidget(cmdFind, 1, 2);
    buttons->addWidget(cmdUpdate, 1, 2);
    buttons->addWidget(cmdPicture, 1, 3);
    // The window starts out of edit mode, with Delete and Find showing in the shared cells.
    cmdCancel->setVisible(false);
    cmdUpdate->setVisible(false);
    main->addLayout(buttons);

    // The position is the list code: 1 category, 2 condition, 3 country, 4 format, 5 mint, 6
    // seller, 7 type. Form_Activate fills codeCombos[code] from codeList(code), so swapping two
    // elements here would put one list's entries into another list's box.
    codeCombos = {nullptr, cmbCat, cmbCon, cmbCou, cmbFor, cmbMin, cmbBou, cmbTyp};

    // setTabOrder works only between widgets of the same window, so this has to follow the addTab
    // calls that bring the pages into it. The order runs through the top row, the pages from left
    // to right, the tab itself and then the buttons. Tab skips whatever is hidden, such as the
    // controls of the pages behind.
    const QWidget* order[] = {txtDescr,     txtCatNum,      txtFace,       txtYear,     chkWantList, txtQuantity,
                              cmbCon,       cmbCou,         cmbMin,        cmbCat,      cmbTyp,      cmbFor,
                              txtSerNum,    txtMetal,       txtErrors,     dcIssueDate, cmbBou,      txtPricePaid,
                              txtTotalPaid, dcPurchaseDate, txtCatValue,   txtTotalVal, dcSoldDate,  chkForSale,
                              chkSold,      txtPriceAsk,    txtTotalSales, cmdSoldSome, txtNotes,    txtMisc1,
                              txtMisc2,     Tab1,           cmdFirst,      cmdPrevious, cmdNext,     cmdLast,
                              cmdAddNew,    cmdDelete,      cmdFind,       cmdCancel,   cmdUpdate,   cmdPicture};
    // Each step links a control to the one before it, so the pairs must be set from front to back
    // to form one chain. A new control belongs in the array at its place in the order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    resize(720, 520);
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();

    mnuFileMenu = addMenu(bar, "mnuFileMenu", "&File", 58);
    mnuBackup = addEntry(mnuFileMenu, "mnuBackup", "&Backup", 56);
    mnuPack = addEntry(mnuFileMenu, "mnuPack", "&Pack Database", 57);
    mnuFileMenu->addSeparator();
    mnuExit = addEntry(mnuFileMenu, "mnuExit", "E&xit", 58);

    mnuSortMenu = addMenu(bar, "mnuSortMenu", "&Sort", 17);
    // The check mark starts on the first entry, Description, which agrees with the order of the
    // query that Form_Load opens.
    addIndexedEntries(mnuSortMenu, "mnuSort",
                      {{"Sort by &Description", 17}, {"Sort by &Catalog Number", 17}, {"Sort by &Year", 17}}, mnuSort,
                      true);

    mnuMaintain = addMenu(bar, "mnuMaintain", "&Maintain", 19);
    addIndexedEntries(mnuMaintain, "mnuMaint",
                      {{"&Categories", 19},
                       {"C&onditions", 20},
                       {"Co&untries", 49},
                       {"&Formats", 50},
                       {"&Mints", 51},
                       {"&Sellers (Bought From)", 52},
                       {"&Types", 54}},
                      mnuMaint);

    mnuReportsMenu = addMenu(bar, "mnuReportsMenu", "&Reports", 59);
    // The mark starts on element 1, in step with the value 1 that Form_Load gives gReportOutput.
    addIndexedEntries(mnuReportsMenu, "mnuRptOut",
                      {{"&View/Print Report", 59}, {"Send Report to &File", 59}, {"&Web Table (html)", 59}}, mnuRptOut,
                      true);
    mnuReportsMenu->addSeparator();
    // These entries are plain commands and carry no check marks, unlike the three outputs above
    // them.
    addIndexedEntries(mnuReportsMenu, "mnuRpt",
                      {{"Coins by &Description", 38},
                       {"Coins by C&ategory", 35},
                       {"Coins by &Country", 60},
                       {"Coins by &Mint", 37},
                       {"Coins by &Format", 63},
                       {"Coins by &Type", 62},
                       {"Coins by S&eller", 53}},
                      mnuRpt);
    mnuReportsMenu->addSeparator();
    mnuRptValue = addEntry(mnuReportsMenu, "mnuRptValue", "Collection &Value", 61);
    mnuRptWant = addEntry(mnuReportsMenu, "mnuRptWant", "&Want List", 66);
    mnuRptForSale = addEntry(mnuReportsMenu, "mnuRptForSale", "Coins &For Sale", 73);
    mnuRptSold = addEntry(mnuReportsMenu, "mnuRptSold", "Coins &Sold", 67);
    mnuRptSellers = addEntry(mnuReportsMenu, "mnuRptSellers", "Sellers &List", 34);
    mnuReportsMenu->addSeparator();
    mnuRptCustom = addEntry(mnuReportsMenu, "mnuRptCustom", "Custom &Reports", 68);

    mnuHelpmenu = addMenu(bar, "mnuHelpmenu", "&Help", 8);
    addIndexedEntries(mnuHelpmenu, "mnuHelp", {{"&Contents", 8}, {"&Search for Help on...", 8}, {"&Using Help", 8}},
                      mnuHelp);
    mnuHelpmenu->addSeparator();
    mnuAbout = addEntry(mnuHelpmenu, "mnuAbout", "&About Numora", 18);

    connect(mnuExit, &QAction::triggered, this, [this] { runUntrapped([this] { mnuExit_Click(); }); });
}

// The order of the steps matters: the reload flags and the open database must be there before
// Form_Activate, and the lists are filled before ShowRecord runs. Each step is a call of its own.
// When a statement throws, the rest of its lambda is skipped, so statements that depend on each
// other are grouped together.
void frmMain::Form_Load() {
    onErrorResumeNext([] { ChkDateFmt(); });
    onErrorResumeNext([] {
        // Flagging all seven lists makes the Form_Activate call below fill every drop-down for the
        // first time.
        for (int code = 1; code <= 7; ++code)
            gReloadList[std::size_t(code)] = true;
    });
    onErrorResumeNext([] {
        gReportOutput = 1;
        gHeaderShade = 0;
        gBodyShade = rgbColour(200, 200, 200);
    });
    onErrorResumeNext([] {
        QString dir = FileOps::currentDirectory();
        // All trailing slashes go and exactly one is added, so file names can be appended
        // directly. "/home/coins" and "/home/coins/" both give "/home/coins/", and the root "/"
        // becomes empty and then "/" again.
        while (dir.endsWith(u'/'))
            dir.chop(1);
        gWorkDir = dir + u'/';
    });
    onErrorResumeNext([] {
        const QString images = gWorkDir + QStringLiteral("images");
        if (!FileOps::exists(images))
            FileOps::makeDirectory(images);
    });
    onErrorResumeNext([] {
        gHelpFile = gWorkDir + QStringLiteral("numora.hlp");
        gDbFile = gWorkDir + QStringLiteral("numora.mdb");
    });
    onErrorResumeNext([] { dbCoin = DBEngine::OpenDatabase(gDbFile, true); });
    // The call is made directly because the lists must be filled before the first record is
    // displayed, without waiting for the window to be activated.
    onErrorResumeNext([this] { Form_Activate(); });
    onErrorResumeNext([] {
        rsCoin = dbCoin.OpenRecordset(QStringLiteral("Select * from Coin order by Descr"), dbOpenDynaset);
        rsCoin.setLockEdits(false);
    });
    onErrorResumeNext([this] {
        if (rsCoin.RecordCount() > 0) {
            // In DAO the record count of a dynaset covers only the rows visited so far, and going
            // to the last row completes it. MoveFirst then makes the first coin the current row
            // for ShowRecord.
            rsCoin.MoveLast();
            rsCoin.MoveFirst();
            ShowRecord();
        } else {
            // With no coin there is no current row to display, so the boxes are emptied and
            // disabled.
            ClearFields();
            DisableFields();
        }
    });
    onErrorResumeNext([this] {
        // The flags are cleared at the very end, so that nothing the filling of the controls may
        // have set on the way counts as an edit by the user.
        mbChanging = false;
        gPictureChanged = false;
        mbAdding = false;
    });
}

void frmMain::Form_Activate() {
    // The selections made below are fills, not the user's choices: they must start no edit. While an
    // edit is under way the flags already say so and are left alone.
    const bool guard = !mbChanging && !mbAdding;
    if (guard)
        mbChanging = true;
    // The destructor resets the flag on every way out, also when a query throws halfway. False is
    // the right value to go back to, because the guard is only taken when mbChanging was false.
    struct Restore {
        bool active;
        bool& flag;
        ~Restore() {
            if (active)
                flag = false;
        }
    } restore{guard, mbChanging};

    for (const int code : refillOrder) {
        // Lists without a flag are left untouched, so an ordinary return to the window runs no
        // query.
        if (!gReloadList[std::size_t(code)])
            continue;
        const CodeList& list = codeList(code);
        QComboBox* combo = codeCombos[std::size_t(code)];
        // The choice has to be read before clear() removes the entries and their keys. It is
        // remembered by key and not by text or position, so it survives when the entry was renamed
        // or has moved in the list. 0 stands for no choice.
        const int remembered = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
        combo->clear();
        Recordset rs = dbCoin.OpenRecordset(QLatin1String(list.query), dbOpenSnapshot);
        int selected = -1;
        while (!rs.EOF()) {
            const int key = rs.field(QLatin1String(list.keyColumn)).toLong();
            combo->addItem(rs.field(QLatin1String(list.descColumn)).textOrEmpty(), key);
            // With 12 remembered and rows with the keys 5, 12 and 20, selected becomes 1. If row
            // 12 has been deleted it stays -1. The test for a negative value keeps the first match
            // should a key come twice.
            if (key == remembered && selected < 0) {
                selected = combo->count() - 1;
                combo->setCurrentIndex(selected);
            }
            rs.MoveNext();
        }
        // QComboBox chooses the first entry by itself when it fills an empty list; a code that is gone
        // must leave the list with no choice.
        combo->setCurrentIndex(selected);
        rs.Close();
        // The flag is cleared only after the list is complete. If reading throws, it stays set and
        // the next activation fills the list again.
        gReloadList[std::size_t(code)] = false;
    }
}

// The record set is closed before the database it came from. The isOpen tests let the method run
// even when start-up did not get as far as opening them.
void frmMain::Form_Unload() {
    if (rsCoin.isOpen())
        rsCoin.Close();
    if (dbCoin.isOpen())
        dbCoin.Close();
    // While gReopening is set, closing this window does not end the program.
    if (!gReopening)
        EndProgram();
}

// Exit goes straight to EndProgram and does not itself call close() or Form_Unload.
void frmMain::mnuExit_Click() {
    EndProgram();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The pointer is cleared before Form_Unload, so from here on instance() creates a fresh window
    // and no longer returns the one that is closing. A window made by instance() is deleted by Qt
    // after the close, as WA_DeleteOnClose asks.
    if (s_instance == this)
        s_instance = nullptr;
    event->accept();
    runUntrapped([this] { Form_Unload(); });
}

void frmMain::changeEvent(QEvent* event) {
    // Qt sends ActivationChange both when the window gains the activation and when it loses it;
    // the isActiveWindow test below picks out the gain. The return from a message box counts as
    // well, even in the middle of an edit, which is why Form_Activate respects the edit flags.
    QMainWindow::changeEvent(event);
    // The code-list windows flag the lists they changed; coming back to this window picks them up.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runUntrapped([this] { Form_Activate(); });
}
