// The record window as the user sees it before any data: controls, captions, limits, help numbers, tab
// order, buttons, menus and the layout under resizing.

#include "display_fixture.h"
#include "platform/ui/date_combo.h"
#include "platform/ui/help_context.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Compares a newly built record window with tables of expected names, captions, limits, help
// numbers and pages, then shows it, walks it by Tab and resizes it. The rows of controlRows serve
// twice, as the properties to check and as the expected tab order, so moving a row changes what
// the focus chain has to be. The fixture builds the window without loading a coin; the Tab key
// test throws that window away and works on a loaded one. The helpers turn window state into
// texts, so that a mismatch reads as a plain difference between lists.
enum class Kind { Text, Check, List, Date, Memo };

struct ControlRow {
    const char* name;
    // Selects the branch of the switch that checks the widget's class and the settings peculiar to
    // it.
    Kind kind;
    const char* caption;
    // Read for Text rows alone, so a number put in a row of another kind would go unchecked.
    int limit; // 0: no limit of its own
    // Not a unique key: Bought From, Price Paid and Total Paid share 43.
    int help;
    int page; // -1: the top row
};

// In tab order.
const ControlRow controlRows[] = {
    {"txtDescr", Kind::Text, "Description", 80, 21, -1},
    {"txtCatNum", Kind::Text, "Catalog Number", 30, 22, -1},
    {"txtFace", Kind::Text, "Face Value", 0, 23, -1},
    {"txtYear", Kind::Text, "Year", 0, 24, -1},
    {"chkWantList", Kind::Check, "Want List", 0, 26, -1},
    {"txtQuantity", Kind::Text, "Quantity", 0, 27, -1},
    {"cmbCon", Kind::List, "Condition", 0, 36, 0},
    {"cmbCou", Kind::List, "Country", 0, 28, 0},
    {"cmbMin", Kind::List, "Mint", 0, 25, 0},
    {"cmbCat", Kind::List, "Category", 0, 33, 0},
    {"cmbTyp", Kind::List, "Type", 0, 29, 0},
    {"cmbFor", Kind::List, "Format", 0, 30, 0},
    {"txtSerNum", Kind::Text, "Serial Number", 80, 31, 0},
    {"txtMetal", Kind::Text, "Metal Content", 80, 32, 0},
    {"txtErrors", Kind::Text, "Errors", 50, 39, 0},
    {"dcIssueDate", Kind::Date, "Issue Date", 0, 40, 0},
    {"cmbBou", Kind::List, "Bought From", 0, 43, 1},
    {"txtPricePaid", Kind::Text, "Price Paid", 0, 43, 1},
    {"txtTotalPaid", Kind::Text, "Total Paid", 0, 43, 1},
    {"dcPurchaseDate", Kind::Date, "Purchase Date", 0, 41, 1},
    {"txtCatValue", Kind::Text, "Catalog Value", 0, 44, 1},
    {"txtTotalVal", Kind::Text, "Total Value", 0, 44, 1},
    {"dcSoldDate", Kind::Date, "Date Sold", 0, 42, 1},
    {"chkForSale", Kind::Check, "For Sale", 0, 45, 1},
    {"chkSold", Kind::Check, "Sold", 0, 45, 1},
    {"txtPriceAsk", Kind::Text, "Selling Price", 0, 46, 1},
    {"txtTotalSales", Kind::Text, "Total Sales", 0, 46, 1},
    {"txtNotes", Kind::Memo, "Notes", 0, 47, 2},
    {"txtMisc1", Kind::Text, "Misc. 1", 50, 48, 2},
    {"txtMisc2", Kind::Text, "Misc. 2", 50, 48, 2},
};

// A check box carries its own caption, so it is tried first; for other controls the caption is the
// text of the label whose buddy is the control. That makes the buddy link part of the test: a
// label that merely stands beside its box does not count.
QString captionOf(QWidget* control) {
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->text();
    // The search starts at the top-level window, so labels of the top row and of the three pages
    // are found in the same way, wherever the control itself is nested.
    for (QLabel* label : control->window()->findChildren<QLabel*>()) {
        if (label->buddy() == control)
            return label->text();
    }
    // No row has this text as its caption, so a missing buddy fails the comparison with a readable
    // message.
    return QStringLiteral("<no caption>");
}

class WindowLayoutTest : public DisplayTest {
protected:
    // Builds the window directly, with no coin stored first and no load(), so the tests start from
    // captions and layout alone.
    void SetUp() override { frm = std::make_unique<frmMain>(); }

    // A missing control is reported here but the test goes on and gets null back, so a caller that
    // uses the widget has to stop on null itself.
    QWidget* control(const char* name) const {
        auto* widget = frm->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(WindowLayoutTest, EveryControlHasItsNameCaptionKindLimitHelpAndPage) {
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Numora"));
    // Stops the test when the count is wrong, because the page texts and the page numbers in the
    // rows mean nothing with other pages.
    ASSERT_EQ(frm->Tab1->count(), 3);
    EXPECT_EQ(frm->Tab1->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(frm->Tab1->tabText(1), QStringLiteral("Value / Prices"));
    EXPECT_EQ(frm->Tab1->tabText(2), QStringLiteral("Notes"));

    for (const ControlRow& row : controlRows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = control(row.name);
        // Needed before captionOf, which asks the control for its window and would crash on null.
        // The assertion leaves the whole test, so the rows after a missing control are not
        // examined.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(captionOf(widget), QString::fromUtf8(row.caption));
        EXPECT_EQ(HelpContext::get(widget), row.help);
        // Stays -1 for a control on no page, which is the value the top row has in the table.
        // isAncestorOf also finds controls nested deeper in a page: txtDescr keeps -1, while
        // cmbBou ends with 1.
        int page = -1;
        for (int i = 0; i < frm->Tab1->count(); ++i) {
            if (frm->Tab1->widget(i)->isAncestorOf(widget))
                page = i;
        }
        EXPECT_EQ(page, row.page);
        switch (row.kind) {
        case Kind::Text: {
            auto* box = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(box, nullptr);
            // A row limit of 0 stands for the default length of a QLineEdit, 32767. So the
            // description has to report 80 and the face value 32767.
            EXPECT_EQ(box->maxLength(), row.limit ? row.limit : 32767);
            EXPECT_FALSE(box->isReadOnly());
            break;
        }
        case Kind::Check:
            EXPECT_NE(qobject_cast<QCheckBox*>(widget), nullptr);
            break;
        case Kind::List: {
            auto* combo = qobject_cast<QComboBox*>(widget);
            ASSERT_NE(combo, nullptr);
            // A date box in the place of a list is reported here instead of passing on the combo
            // box cast alone.
            EXPECT_EQ(qobject_cast<DateCombo*>(widget), nullptr);
            EXPECT_FALSE(combo->isEditable());
            break;
        }
        case Kind::Date: {
            auto* box = qobject_cast<DateCombo*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isEditable());
            // A date box is a text to type into: it is editable and its drop-down holds no
            // entries.
            EXPECT_EQ(box->count(), 0);
            break;
        }
        case Kind::Memo: {
            auto* memo = qobject_cast<QPlainTextEdit*>(widget);
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            // By default a QPlainTextEdit takes Tab as a character of its text; with this set, Tab
            // moves on to Misc. 1 and the tab order holds.
            EXPECT_TRUE(memo->tabChangesFocus());
            break;
        }
        }
    }
    // The table names no labels, so the price label, whose text follows the Want List box, is
    // checked by itself.
    EXPECT_EQ(frm->lblPrice->objectName(), QStringLiteral("lblPrice"));
    // The seven lists by their list codes.
    const char* byCode[] = {nullptr, "cmbCat", "cmbCon", "cmbCou", "cmbFor", "cmbMin", "cmbBou", "cmbTyp"};
    // List codes start at 1, and the null in slot 0 lets a code index the array directly: code 4
    // has to give cmbFor. The codes follow neither the tab order nor the order on the page.
    for (int code = 1; code <= 7; ++code)
        EXPECT_EQ(frm->codeCombos[std::size_t(code)], control(byCode[code])) << code;
}

struct ButtonRow {
    const char* name;
    const char* caption;
    int help;
    // Cancel and Update are the two that start hidden; MakingChange brings them up in the places
    // of Delete and Find.
    bool shownInBrowse;
};

// The order here carries no meaning. The tab order test lists the buttons itself and places Sold
// Some among the controls of its page.
const ButtonRow buttonRows[] = {
    {"cmdSoldSome", "S&old Some", 64, true}, {"cmdFirst", "Firs&t", 14, true},   {"cmdPrevious", "&Previous", 14, true},
    {"cmdNext", "&Next", 14, true},          {"cmdLast", "&Last", 14, true},     {"cmdAddNew", "&Add New", 9, true},
    {"cmdDelete", "&Delete", 13, true},      {"cmdFind", "F&ind", 15, true},     {"cmdCancel", "&Cancel", 11, false},
    {"cmdUpdate", "&Update", 10, false},     {"cmdPicture", "Picture", 8, true},
};

TEST_F(WindowLayoutTest, ButtonsOpenInBrowseModeWithCancelAndUpdateInThePlacesOfDeleteAndFind) {
    for (const ButtonRow& row : buttonRows) {
        SCOPED_TRACE(row.name);
        auto* button = qobject_cast<QPushButton*>(control(row.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(HelpContext::get(button), row.help);
        // isHidden tells whether the button itself was hidden. isVisible would be false for each
        // button here, because the window has not been shown yet.
        EXPECT_EQ(!button->isHidden(), row.shownInBrowse);
    }
    EXPECT_TRUE(frm->Tab1->widget(1)->isAncestorOf(frm->cmdSoldSome));

    // Positions are settled once the window is shown, so the three rectangles are taken after
    // this. They are copies and keep the browse layout for the comparison below.
    showActive(frm.get());
    const QRect deletePlace = frm->cmdDelete->geometry();
    const QRect findPlace = frm->cmdFind->geometry();
    const QRect pagePlace = frm->Tab1->geometry();
    frm->MakingChange(); // the edit set: the first row, Add New, Delete, Find and Picture hidden
    // Hiding and showing widgets merely marks the layout as outdated. This recalculates it at
    // once; without it the geometry read next could still be the old one.
    frm->centralWidget()->layout()->activate();
    EXPECT_EQ(frm->cmdCancel->geometry(), deletePlace);
    EXPECT_EQ(frm->cmdUpdate->geometry(), findPlace);
    // The space of the hidden buttons must not pass to the tab box, or the page would jump when an
    // edit starts.
    EXPECT_EQ(frm->Tab1->geometry(), pagePlace);
}

TEST_F(WindowLayoutTest, TabOrderFollowsTheTable) {
    QStringList expected;
    for (const ControlRow& row : controlRows) {
        expected << QString::fromLatin1(row.name);
        // Sold Some is a button and so has no row in controlRows, yet it sits on the Value /
        // Prices page and comes between Total Sales and Notes.
        if (QLatin1String(row.name) == QLatin1String("txtTotalSales"))
            expected << QStringLiteral("cmdSoldSome");
    }
    expected << QStringLiteral("Tab1");
    // Cancel and Update are listed although they are hidden at this point: the focus chain
    // contains hidden widgets too. What the user can reach is the matter of the next test.
    for (const char* name : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdAddNew", "cmdDelete", "cmdFind",
                             "cmdCancel", "cmdUpdate", "cmdPicture"})
        expected << QString::fromLatin1(name);

    // The focus chain from the first control, reduced to the window's named controls.
    QStringList chain;
    QWidget* w = frm->txtDescr;
    // The chain is a ring, so the walk ends when it is back at the start. The condition comes last
    // because it would already be false before the first step.
    do {
        // Drops inner widgets such as the tab bar, whose names are not expected, and takes each
        // name once. The order of first appearance is what gets compared.
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != frm->txtDescr);
    EXPECT_EQ(chain, expected);
}

TEST_F(WindowLayoutTest, TabKeyWalksTheTopRowTheShownPageAndTheButtons) {
    // Destroys the window made by SetUp, so that the walk runs on the one load() brings up with a
    // coin to show.
    frm.reset();
    tc.coin({{"descr", "Peso"}});
    load();
    showActive(frm.get());
    setFocus(frm->txtDescr);
    QStringList walked;
    // A full round has 25 stops: 16 controls, the tab bar and 8 visible buttons. Two more steps
    // prove that Tab wraps from Picture to the description and goes on from there. The name is
    // noted before each key press, so the first entry is the starting control.
    for (int i = 0; i < 27; ++i) {
        walked << focused()->objectName();
        pressTab();
    }
    // Unlike the focus chain, the keys skip what is not visible: the other two pages with Sold
    // Some, Cancel and Update. The tab box passes its focus to its inner bar, hence the bar's name
    // in place of Tab1.
    const QStringList expected = {"txtDescr",
                                  "txtCatNum",
                                  "txtFace",
                                  "txtYear",
                                  "chkWantList",
                                  "txtQuantity",
                                  "cmbCon",
                                  "cmbCou",
                                  "cmbMin",
                                  "cmbCat",
                                  "cmbTyp",
                                  "cmbFor",
                                  "txtSerNum",
                                  "txtMetal",
                                  "txtErrors",
                                  "dcIssueDate",
                                  "qt_tabwidget_tabbar",
                                  "cmdFirst",
                                  "cmdPrevious",
                                  "cmdNext",
                                  "cmdLast",
                                  "cmdAddNew",
                                  "cmdDelete",
                                  "cmdFind",
                                  "cmdPicture",
                                  "txtDescr",
                                  "txtCatNum"};
    EXPECT_EQ(walked.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// One line per menu and entry: caption | name | help | checked; separators as "-".
QStringList describeMenus(QMenuBar* bar) {
    // The top line takes its name from the menu but its help number from the action in the bar.
    // Each action in the bar needs a menu, because its entries are read without a check for null.
    QStringList lines;
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        lines << QStringLiteral("%1|%2|%3").arg(top->text(), menu->objectName()).arg(HelpContext::get(top));
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator())
                lines << QStringLiteral("  -");
            else
                lines << QStringLiteral("  %1|%2|%3%4")
                             .arg(entry->text(), entry->objectName())
                             .arg(HelpContext::get(entry))
                             .arg(entry->isChecked() ? QStringLiteral("|checked") : QString());
        }
    }
    return lines;
}

// The complete list is compared, so an entry that is added, dropped or moved fails as surely as a
// wrong caption. It also fixes the starting choices, sorting by description and viewing or
// printing reports.
TEST_F(WindowLayoutTest, MenuBarEntriesCaptionsHelpNumbersAndCheckMarks) {
    const QStringList expected = {
        "&File|mnuFileMenu|58",
        "  &Backup|mnuBackup|56",
        "  &Pack Database|mnuPack|57",
        "  -",
        "  E&xit|mnuExit|58",
        "&Sort|mnuSortMenu|17",
        "  Sort by &Description|mnuSort(1)|17|checked",
        "  Sort by &Catalog Number|mnuSort(2)|17",
        "  Sort by &Year|mnuSort(3)|17",
        "&Maintain|mnuMaintain|19",
        "  &Categories|mnuMaint(1)|19",
        "  C&onditions|mnuMaint(2)|20",
        "  Co&untries|mnuMaint(3)|49",
        "  &Formats|mnuMaint(4)|50",
        "  &Mints|mnuMaint(5)|51",
        "  &Sellers (Bought From)|mnuMaint(6)|52",
        "  &Types|mnuMaint(7)|54",
        "&Reports|mnuReportsMenu|59",
        "  &View/Print Report|mnuRptOut(1)|59|checked",
        "  Send Report to &File|mnuRptOut(2)|59",
        "  &Web Table (html)|mnuRptOut(3)|59",
        "  -",
        "  Coins by &Description|mnuRpt(1)|38",
        "  Coins by C&ategory|mnuRpt(2)|35",
        "  Coins by &Country|mnuRpt(3)|60",
        "  Coins by &Mint|mnuRpt(4)|37",
        "  Coins by &Format|mnuRpt(5)|63",
        "  Coins by &Type|mnuRpt(6)|62",
        "  Coins by S&eller|mnuRpt(7)|53",
        "  -",
        "  Collection &Value|mnuRptValue|61",
        "  &Want List|mnuRptWant|66",
        "  Coins &For Sale|mnuRptForSale|73",
        "  Coins &Sold|mnuRptSold|67",
        "  Sellers &List|mnuRptSellers|34",
        "  -",
        "  Custom &Reports|mnuRptCustom|68",
        "&Help|mnuHelpmenu|8",
        "  &Contents|mnuHelp(1)|8",
        "  &Search for Help on...|mnuHelp(2)|8",
        "  &Using Help|mnuHelp(3)|8",
        "  -",
        "  &About Numora|mnuAbout|18",
    };
    EXPECT_EQ(describeMenus(frm->menuBar()), expected);
}

// What the menu draws beside an entry: a check mark, not the dot of a radio button.
QStyleOptionMenuItem::CheckType drawnMark(const QAction* entry) {
    // initStyleOption is protected in QMenu, and the using declaration makes it nameable. The
    // pointer taken through Probe still has the type of a QMenu member, so it can be called on the
    // real menu without casting that to Probe.
    struct Probe : QMenu {
        using QMenu::initStyleOption;
    };
    QStyleOptionMenuItem option;
    // The entry has to be a child of the menu that shows it; otherwise the cast gives null and the
    // call below fails.
    const QMenu* menu = qobject_cast<QMenu*>(entry->parent());
    (menu->*(&Probe::initStyleOption))(&option, entry);
    return option.checkType;
}

TEST_F(WindowLayoutTest, SortAndReportOutputEntriesShowCheckMarks) {
    // Qt draws entries of an exclusive action group with a radio dot. Moving these into such a
    // group would keep one choice at a time but change the mark, and this test would fail.
    for (const QAction* entry :
         {frm->mnuSort[1], frm->mnuSort[2], frm->mnuSort[3], frm->mnuRptOut[1], frm->mnuRptOut[2], frm->mnuRptOut[3]})
        EXPECT_EQ(drawnMark(entry), QStyleOptionMenuItem::NonExclusive) << entry->objectName().toStdString();
}

TEST_F(WindowLayoutTest, ReportOutputKeepsExactlyOneCheckMark) {
    frm->mnuRptOut[2]->trigger();
    // Triggering a checkable action flips it, so a second choice of the same entry would clear the
    // mark unless the window sets it again.
    frm->mnuRptOut[2]->trigger();
    EXPECT_FALSE(frm->mnuRptOut[1]->isChecked());
    EXPECT_TRUE(frm->mnuRptOut[2]->isChecked());
    EXPECT_FALSE(frm->mnuRptOut[3]->isChecked());
}

TEST_F(WindowLayoutTest, ControlsGrowWithTheWindow) {
    frm->resize(640, 480);
    showActive(frm.get());
    // The boxes measured here are on the Notes page, and a page that is not current is not laid
    // out reliably. The pending events then have to run before sizes are read.
    frm->Tab1->setCurrentIndex(2);
    QApplication::processEvents();
    const QSize descr = frm->txtDescr->size();
    const QSize notes = frm->txtNotes->size();
    const QSize misc2 = frm->txtMisc2->size();

    frm->resize(1000, 760);
    QApplication::processEvents();
    EXPECT_GT(frm->txtDescr->width(), descr.width());
    EXPECT_GT(frm->txtNotes->width(), notes.width());
    // The notes take up extra height as well as width; for the single-line boxes just the width is
    // checked.
    EXPECT_GT(frm->txtNotes->height(), notes.height());
    EXPECT_GT(frm->txtMisc2->width(), misc2.width());
    // Misc. 2 stays to the right of Misc. 1 and below the notes.
    EXPECT_GT(frm->txtMisc2->x(), frm->txtMisc1->x() + frm->txtMisc1->width());
    EXPECT_GT(frm->txtMisc1->y(), frm->txtNotes->y() + frm->txtNotes->height());
}

} // namespace
