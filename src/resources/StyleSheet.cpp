/*
 * Builds the text of the application's style sheet in two steps. First the fixed rules of kRules
 * are joined with rules generated for the roles whose look depends on a colour, then every "@name"
 * in the joined text is replaced by the colour ColorManager holds for that role. The selectors
 * match dynamic widget properties, so the strings returned by nameOf have to agree with the names
 * written by hand in kRules. The order of the parts matters too, because a later rule wins over an
 * equally specific earlier one. The text is built anew on each call.
 */
#include "StyleSheet.h"

#include "ColorManager.h"
#include "constants.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Rules write a colour as "@role" (ColorManager::nameOf) and are selected by
// "[kavroStyle=...]" (StyleSheet::nameOf). A rule that styles the widgets
// inside a container has no type before its role and comes first: a role of
// the widget itself then wins, by being as specific and later, or more specific.
const char *const kRules = R"(
QDialog, QMessageBox { background: @light; }
QDialog QLabel { color: @onLight; }
QPushButton { background: @controlFace; color: @buttonLabel; border: 1px solid @controlBorder;
  border-radius: 5px; padding: 6px 14px; }
QPushButton:hover { background: @controlHover; }
QPushButton:pressed { background: @controlPressed; }
QPushButton:focus { border: 2px solid @accent; padding: 5px 13px; }
QPushButton:disabled { color: @disabledLabel; }
QRadioButton, QCheckBox { border: 1px solid transparent; border-radius: 4px; padding: 2px 4px; }
QRadioButton:focus, QCheckBox:focus { border-color: @accent; }
QDialog { border: 1px solid @dialogFrame; }
/* Inside a container: weaker than a role on the widget itself, and before the roles. */
*[kavroStyle="radioRow"] QRadioButton { color: @onDark; spacing: 6px; }
*[kavroStyle="radioRow"] QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px;
  border: 2px solid @onDark; }
*[kavroStyle="radioRow"] QRadioButton::indicator:checked { border: 2px solid @accent;
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 @accent, stop:0.55 @accent,
  stop:0.6 transparent); }
*[kavroStyle="logViewer"] QLineEdit { background: transparent; color: @onDark; border: 1px solid @onDark;
  border-radius: 5px; padding: 4px 6px; }
*[kavroStyle="logViewer"] QLineEdit:focus { border: 2px solid @accent; }
*[kavroStyle="logViewer"] QLineEdit[invalid="true"] { border-color: @loss; }
*[kavroStyle="logViewer"] QCheckBox, *[kavroStyle="logViewer"] QLabel { color: @onDark; }
*[kavroStyle="logViewer"] QToolButton { color: @onDark; background: transparent; border: 1px solid @onDark;
  border-radius: 5px; padding: 3px 8px; }
*[kavroStyle="logViewer"] QToolButton:hover { background: @lightVeil; }
*[kavroStyle="logViewer"] QToolButton:pressed { background: @strongVeil; }
*[kavroStyle="logViewer"] QToolButton:focus { border: 2px solid @accent; }
*[kavroStyle="logViewer"] QPushButton#saveFilteredButton { color: @onDark; background: @accent; border: none;
  border-radius: 5px; padding: 5px 10px; }
*[kavroStyle="logViewer"] QPushButton#saveFilteredButton:disabled { background: @disabledFace;
  color: @disabledLabelOnDark; }
*[kavroStyle="snackBar"] QLabel { color: @noticeText; background: transparent; }
*[kavroStyle="snackBar"] QToolButton { color: @noticeText; background: transparent; border: none;
  font-size: 16px; padding: 4px; }
*[kavroStyle="lightPage"] { background: @light; }
*[kavroStyle="lightPage"] QLabel { color: @onLight; }
*[kavroStyle="lightForm"] { background: @light; }
*[kavroStyle="lightForm"] QRadioButton { color: @onLight; }
/* The mail's own text fields: a grey outline, the accent one while they have the keyboard. */
*[kavroStyle="lightForm"] QLineEdit, *[kavroStyle="lightForm"] QPlainTextEdit { color: @onLight;
  background: @light; border: 1px solid @outlineOnLight; border-radius: 4px; padding: 1px; }
*[kavroStyle="lightForm"] QLineEdit:focus, *[kavroStyle="lightForm"] QPlainTextEdit:focus {
  border: 2px solid @accent; padding: 0; }
/* A field inside a framed field (the To line): the frame draws the outline. */
*[kavroStyle="lightForm"] QFrame[kavroStyle="fieldFrame"] QLineEdit { border: none; padding: 0; }
/* Roles of single widgets. */
QPushButton[kavroStyle="action"] { background: @accent; color: @onDark; border: none;
  border-radius: 6px; font-weight: bold; padding: 0; }
QPushButton[kavroStyle="action"]:hover { background: @accentHover; }
QPushButton[kavroStyle="action"]:pressed { background: @accentPressed; }
QPushButton[kavroStyle="action"]:focus { border: 2px solid @onDark; }
/* On white the white ring would not show. */
*[kavroStyle="lightPage"] QPushButton[kavroStyle="action"]:focus,
QDialog QPushButton[kavroStyle="action"]:focus { border-color: @onLight; }
QToolButton[kavroStyle="exportBox"] { background: @panel; color: @onDark; border: none;
  border-radius: 5px; padding: 5px; margin: 8px; }
QToolButton[kavroStyle="exportBox"]:hover { background: @panelHover; }
QToolButton[kavroStyle="exportBox"]:pressed { background: @panelPressed; }
QToolButton[kavroStyle="exportBox"]:focus { border: 2px solid @accent; }
QToolButton[kavroStyle="iconButton"] { background: transparent; border: 2px solid transparent; border-radius: 5px; }
QToolButton[kavroStyle="iconButton"]:hover { background: @veil; }
QToolButton[kavroStyle="iconButton"]:pressed { background: @heavyVeil; }
QToolButton[kavroStyle="iconButton"]:focus { border-color: @accent; }
QToolButton[kavroStyle="outlinedIconButton"] { background: transparent; border: 1px solid @onDark; border-radius: 5px; }
QToolButton[kavroStyle="outlinedIconButton"]:hover { background: @lightVeil; }
QToolButton[kavroStyle="outlinedIconButton"]:pressed { background: @strongVeil; }
QToolButton[kavroStyle="outlinedIconButton"]:focus { border: 2px solid @accent; }
QFrame[kavroStyle="fieldFrame"] { border: 1px solid @outlineOnLight; border-radius: 5px; background: @light; }
QFrame[kavroStyle="fieldFrame"][focused="true"] { border: 2px solid @accent; }
QGroupBox[kavroStyle="outlinedField"] { border: 1px solid @onDark; border-radius: 4px;
  margin-top: 9px; padding: 4px 8px 0 8px; }
QGroupBox[kavroStyle="outlinedField"]::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: @onDark; }
QGroupBox[kavroStyle="outlinedField"] QLineEdit { background: transparent; color: @onDark;
  selection-background-color: @accent; border: none; border-bottom: 2px solid transparent; }
QGroupBox[kavroStyle="outlinedField"] QLineEdit:focus { border-bottom-color: @accent; }
QLabel[kavroStyle="pageText"] { color: @onDark; margin: 8px; }
QLabel[kavroStyle="cardText"] { color: @onDark; background: transparent; }
QLabel[kavroStyle="noDataText"] { color: @onDark; font-size: 16px; }
QListView[kavroStyle="cardList"] { background: transparent; }
QProgressBar[kavroStyle="busyBar"] { background: transparent; border: none; }
QProgressBar[kavroStyle="busyBar"]::chunk { background: @accent; }
QLineEdit[kavroStyle="dialogField"] { color: @onLight; background: @light; border: 1px solid @outlineOnLight;
  border-radius: 10px; padding: 8px; selection-background-color: @accent; }
QLineEdit[kavroStyle="dialogField"]:focus { border: 2px solid @accent; }
/* A picker keeps its one outline in every state; the keyboard focus tints its inside. */
QLineEdit[kavroStyle="pickerField"][kavroColour="onDark"]:focus { background: @strongVeil; }
QLineEdit[kavroStyle="pickerField"][kavroColour="onLight"]:focus { background: @listSelectionOnLight; }
QWidget[kavroStyle="whitePanel"] { background: @light; }
QFrame[kavroStyle="divider"] { color: @divider; }
QLineEdit[kavroStyle="plainField"] { background: transparent; color: @onLight; }
QToolButton[kavroStyle="floatingButton"] { background: @accent; border: none; border-radius: 28px; }
QToolButton[kavroStyle="floatingButton"]:focus { border: 2px solid @onDark; }
QComboBox[kavroStyle="optionDropDown"] { color: @onLight; background: @light; border: 0.5px solid @onLight;
  border-radius: 10px; padding: 4px 12px; }
QComboBox[kavroStyle="optionDropDown"]:focus { border: 2px solid @accent; padding: 3px 11px; }
/* White drop-downs (and USER LOG FILE's user box below): the arrow and the open list. */
QComboBox[kavroStyle="optionDropDown"]::drop-down, UserPicker::drop-down { border: none; width: 28px; }
QComboBox[kavroStyle="optionDropDown"]::down-arrow, UserPicker::down-arrow {
  image: url(:/assets/images/dropdownicon.svg); width: 22px; height: 22px; }
QComboBox[kavroStyle="optionDropDown"] QAbstractItemView, UserPicker QAbstractItemView { background: @light;
  color: @onLight; selection-background-color: @listSelectionOnLight; selection-color: @onLight; }
/* USER LOG FILE's user box: white, with the accent outline while it has the keyboard. */
UserPicker { color: @onLight; background: @light; border: 2px solid @light; border-radius: 4px; padding: 2px 6px; }
UserPicker:focus { border-color: @accent; }
QComboBox[kavroStyle="darkDropDown"] { color: @onDark; background: transparent; border: 1px solid @onDark;
  border-radius: 5px; padding: 6px 10px; margin: 5px; }
QComboBox[kavroStyle="darkDropDown"]:focus { border: 2px solid @accent; padding: 5px 9px; }
QComboBox[kavroStyle="darkDropDown"] QAbstractItemView { background: @panel; color: @onDark;
  selection-background-color: @accent; outline: none; }
QComboBox[kavroStyle="darkDropDown"] QAbstractItemView::item { min-height: 26px; }
QComboBox[kavroStyle="darkDropDown"] QAbstractItemView::item:selected { background: @accent; color: @onDark; }
QProgressBar[kavroStyle="exportProgress"] { background: @panel; color: @onDark; border: none;
  border-radius: 5px; text-align: center; min-height: 30px; }
QProgressBar[kavroStyle="exportProgress"]::chunk { background: @accent; border-radius: 5px; }
QLabel[kavroStyle="lightTooltip"] { background: @light; color: @onLight; border-radius: 5px; padding: 6px 10px;
  font-size: 12px; }
QLabel[kavroStyle="badge"] { color: @onDark; border-radius: 5px; padding: 4px 8px; font-weight: bold; margin: 8px; }
QLabel[kavroStyle="tooltip"] { color: @onDark; border-radius: 5px; padding: 6px 10px; }
QLabel[kavroStyle="boldColouredText"] { font-weight: bold; }
QFrame[kavroStyle="totalsCard"] { background: @panel; border-radius: 12px; }
QFrame[kavroStyle="summaryCard"] { background: @panel; border-radius: 10px; }
QWidget[kavroStyle="chartCard"] { background: @panel; border-radius: 5px; }
QToolButton[kavroStyle="panelToggle"] { color: @onDark; background: transparent; border: 1px solid transparent;
  border-radius: 4px; font-weight: 600; }
QToolButton[kavroStyle="panelToggle"]:focus { border-color: @accent; }
QTableWidget[kavroStyle="dayTable"] { background: transparent; color: @onDark; gridline-color: @tableGrid;
  border: none; }
QTableWidget[kavroStyle="dayTable"] QHeaderView::section { background: @accent; color: @onDark; border: none;
  padding: 3px; font-weight: 600; }
QScrollBar[kavroStyle="thinScrollBar"]:vertical { width: 10px; background: @lightVeil; margin: 0; }
QScrollBar[kavroStyle="thinScrollBar"]:horizontal { height: 10px; background: @lightVeil; margin: 0; }
QScrollBar[kavroStyle="thinScrollBar"]::handle { background: @accent; border-radius: 5px; }
QScrollBar[kavroStyle="thinScrollBar"]::handle:hover { background: @accentHover; }
QScrollBar[kavroStyle="thinScrollBar"]::handle:pressed { background: @accentPressed; }
QScrollBar[kavroStyle="thinScrollBar"]::handle:vertical { min-height: 24px; }
QScrollBar[kavroStyle="thinScrollBar"]::handle:horizontal { min-width: 24px; }
QScrollBar[kavroStyle="thinScrollBar"]::add-line, QScrollBar[kavroStyle="thinScrollBar"]::sub-line { width: 0;
  height: 0; }
QScrollBar[kavroStyle="thinScrollBar"]::add-page, QScrollBar[kavroStyle="thinScrollBar"]::sub-page {
  background: none; }
QScrollBar[kavroStyle="darkScrollBar"]:vertical { width: 10px; background: @scrollTrack; margin: 0; }
QScrollBar[kavroStyle="darkScrollBar"]::handle:vertical { background: @accent; min-height: 30px; border-radius: 5px; }
QScrollBar[kavroStyle="darkScrollBar"]::add-line:vertical,
QScrollBar[kavroStyle="darkScrollBar"]::sub-line:vertical { height: 0; }
QScrollArea[kavroStyle="transparentScroll"],
QScrollArea[kavroStyle="transparentScroll"] > QWidget > QWidget { background: transparent; }
QScrollArea[kavroStyle="whiteScroll"], QScrollArea[kavroStyle="whiteScroll"] > QWidget > QWidget { background: @light; }
QToolButton[kavroStyle="drawerLink"] { color: @drawerLink; background: transparent;
  border: 1px solid transparent; border-radius: 4px; padding: 2px 5px; }
QToolButton[kavroStyle="drawerLink"]:hover { color: @onDark; }
QToolButton[kavroStyle="drawerLink"]:focus { color: @onDark; border-color: @onDark; }
QToolButton[kavroStyle="profileBadge"] { color: @onDark; background: transparent; border: 2px solid transparent;
  border-radius: 6px; padding: 6px 8px; font-weight: bold; text-align: left; }
QToolButton[kavroStyle="profileBadge"]:focus { border-color: @onDark; }
QToolButton[kavroStyle="profileBadge"]::menu-indicator { subcontrol-position: right center; right: 8px; }
QFrame[kavroStyle="snackBar"] QToolButton[kavroStyle="snackBarAction"] { font-size: 13px; font-weight: 600;
  text-decoration: underline; }
QWidget[kavroStyle="mailTitleBar"] { background: @accent; }
QLabel[kavroStyle="mailTitle"] { color: @onDark; font-size: 20px; font-weight: bold; }
QToolButton[kavroStyle="mailTitleButton"] { color: @onDark; background: transparent; border: 2px solid transparent;
  border-radius: 4px; font-size: 18px; padding: 2px 8px; }
QToolButton[kavroStyle="mailTitleButton"]:focus { border-color: @onDark; }
QToolButton[kavroStyle="mailTitleButton"]:hover { background: @veil; border-radius: 4px; }
QFrame[kavroStyle="emailChip"] { background: @chip; border-radius: 12px; }
QLabel[kavroStyle="fieldCaption"] { font-weight: bold; margin-top: 8px; }
QLabel[kavroStyle="heading"] { font-weight: bold; font-size: 15px; }
QLabel[kavroStyle="settingValue"] { font-size: 15px; }
QToolButton[kavroStyle="settingEdit"] { font-size: 18px; border: 1px solid transparent; border-radius: 4px; }
QToolButton[kavroStyle="settingEdit"]:focus { border-color: @accent; }
QLabel[kavroStyle="dialogHeading"] { font-size: 20pt; font-weight: bold; }
)";

// A coloured role's rule for one colour: "%1" is the colour.
struct ColouredRule
{
    // Gives the kavroStyle value of the selector, and through typeOf the widget class it applies
    // to.
    StyleRole role;
    // The body of the rule, with one "%1". It is filled with a reference such as "@loss", not with
    // a finished colour, so it still has to pass through withColours.
    const char *declarations;
    // One rule is generated per entry. A widget that pairs the role with a colour not listed here
    // gets only what kRules says about the role, without any error.
    QList<ColourRole> colours;
};

// The table behind colouredPart. A widget has one kavroStyle and one kavroColour value, so at most
// one generated rule matches it and the order of the rows has no effect on the look. The
// declarations are string literals and outlive the returned list.
QList<ColouredRule> colouredRules()
{
    using C = ColourRole;
    // Shared by the plain and the bold text role, so a colour added here becomes available to
    // both.
    const QList<ColourRole> texts = {C::OnDark, C::OnLight,      C::Gain,           C::Loss,
                                     C::DeepLoss, C::LossOnDark, C::ErrorOnLight, C::FindingsOnLight};
    // Makes 26 rules: 8 for each of the two text roles, 4 for Badge, 4 for Tooltip and 2 for
    // PickerField. For the text roles and the picker "%1" is the text colour; for Badge and
    // Tooltip it is the ground, and their text colour comes from kRules. The two text rows are
    // alike because the bold weight is also set in kRules.
    return {
        {StyleRole::ColouredText, "color: %1; background: transparent;", texts},
        {StyleRole::BoldColouredText, "color: %1; background: transparent;", texts},
        {StyleRole::Badge, "background: %1;", {C::Gain, C::Caution, C::Loss, C::Muted}},
        {StyleRole::Tooltip, "background: %1;", {C::Gain, C::Loss, C::DeepLoss, C::OnDark}},
        // A picker on white draws its outline grey: the white one would not show.
        {StyleRole::PickerField, "color: %1; background: transparent; padding: 8px;", {C::OnDark, C::OnLight}},
    };
}

// The border declarations of a picker whose text has the colour `text`. Only OnLight changes the
// standard outline; any other colour keeps the one getOutlineInputBorder delivers.
QString outlineOf(ColourRole text)
{
    OutlineInputBorder outline = getOutlineInputBorder();
    if (text == ColourRole::OnLight)
        outline.color = ColorManager::of(ColourRole::OutlineOnLight);
    // The caller puts this text directly before "color: ...", with just a space between, so its
    // last declaration has to end with a semicolon.
    return outline.styleSheet();
}

// The widget class in the selector of a generated rule. Qt matches subclasses as well, but a
// widget of an unrelated class is not styled even if it carries the role. Any role other than
// PickerField falls back to QLabel, so a new table row for another class needs its own case here.
QString typeOf(StyleRole role)
{
    return role == StyleRole::PickerField ? u"QLineEdit"_s : u"QLabel"_s;
}

// Writes one rule for each pair of role and colour in the table. Badge with Loss, for example,
// becomes QLabel[kavroStyle="badge"][kavroColour="loss"] { background: @loss; }. The colours are
// still references at this point; withColours resolves them together with those of kRules.
QString colouredPart()
{
    QString rules;
    for (const ColouredRule &rule : colouredRules()) {
        for (ColourRole colour : rule.colours) {
            // The same name serves twice: with "@" as the reference to the colour, and below
            // without it as the kavroColour value in the selector.
            QString declarations = QString::fromLatin1(rule.declarations).arg(u"@"_s + ColorManager::nameOf(colour));
            // The outline goes in front, after "%1" has been filled, so its text is not searched
            // for place markers. Where both parts set the same property, the row's own declaration
            // wins because it comes later.
            if (rule.role == StyleRole::PickerField)
                declarations.prepend(outlineOf(colour) + u' ');
            // All four values are filled in by a single call, so a percent sign inside one of them
            // is not taken for a marker, as it could be with chained calls. The two attribute
            // values come from the same nameOf functions that ThemeManager::setStyleRole uses to
            // set the properties; this is what makes the selector match.
            rules += uR"(%1[kavroStyle="%2"][kavroColour="%3"] { %4 })"_s.arg(
                         typeOf(rule.role), StyleSheet::nameOf(rule.role), ColorManager::nameOf(colour), declarations) +
                     u'\n';
        }
    }
    return rules;
}

// "@name" to the colour of that role.
QString withColours(const QString &rules)
{
    // Compiled once and kept for later calls. A name consists of letters only and ends at the
    // first other character, such as ";" or ",". A role name with a digit or a hyphen would
    // therefore be cut short. Style sheet comments are searched as well, so an "@" before a letter
    // counts as a reference there too.
    static const QRegularExpression reference(u"@([A-Za-z]+)"_s);
    QString filled;
    // Index in `rules` of the first character not yet handled; everything before it is already in
    // `filled`.
    qsizetype done = 0;
    // Matches come from left to right without overlap, so `done` only grows. The result goes into
    // a second string because a replacement differs in length from its reference ("@loss" has 5
    // characters, its colour 9), and changing `rules` itself would shift the positions of the
    // matches still to come.
    for (const QRegularExpressionMatch &match : reference.globalMatch(rules)) {
        // Group 1 is the name without its "@".
        const std::optional<ColourRole> role = ColorManager::roleNamed(match.capturedView(1));
        // A misspelt name in kRules stops a debug build here. In a release build the check is
        // compiled out, and the reference is drawn in the OnDark colour instead.
        Q_ASSERT_X(role, "StyleSheet", "a colour role the theme does not hold");
        // Copies the plain text between the previous reference and this one. In "color: @loss; }"
        // the match starts at 7 and ends at 12: "color: " is copied, the colour is appended, and
        // "; }" is left for the next round or the tail.
        filled += QStringView(rules).mid(done, match.capturedStart() - done);
        // HexArgb writes "#aarrggbb", which Qt style sheets accept. The default form of name()
        // leaves out the alpha value, and the translucent veils would turn opaque.
        filled += ColorManager::of(role.value_or(ColourRole::OnDark)).name(QColor::HexArgb);
        done = match.capturedEnd();
    }
    // The text after the last reference. Without any reference `done` is still 0 and the rules are
    // copied unchanged.
    filled += QStringView(rules).mid(done);
    return filled;
}

} // namespace

// The complete sheet, ready for QApplication::setStyleSheet. ThemeManager::styleSheet passes it on
// and ThemeManager::apply installs it.
QString StyleSheet::application()
{
    // The generated rules have to come last. A focused picker inside a lightForm matches both that
    // form's QLineEdit:focus rule and its own generated rule; both are equally specific, so the
    // later one wins and the picker keeps its padding of 8px. Its focus tint in kRules still
    // applies, since it has one more condition than the generated rule. kRules is read as Latin-1,
    // so it should hold plain ASCII characters only.
    return withColours(QString::fromLatin1(kRules) + colouredPart());
}

// The kavroStyle value of a role, used both for the widget's property and in the generated
// selectors. kRules repeats these names as plain text, so renaming one means changing both places;
// the compiler does not notice a mismatch, and the widget just loses its look. The views refer to
// literals and stay valid.
QLatin1StringView StyleSheet::nameOf(StyleRole role)
{
    // There is no default case, so a compiler that checks switches over enums can report a role
    // added without a name.
    switch (role) {
    case StyleRole::Action: return "action"_L1;
    case StyleRole::ExportBox: return "exportBox"_L1;
    // The rule reserves a transparent 2px border, so gaining the focus only changes its colour and
    // the icon does not move.
    case StyleRole::IconButton: return "iconButton"_L1;
    case StyleRole::OutlinedIconButton: return "outlinedIconButton"_L1;
    // The frame's accent outline depends on its "focused" property being "true", because the
    // keyboard focus itself is in the field inside. Within a lightForm, the line edit in such a
    // frame also loses its own border.
    case StyleRole::FieldFrame: return "fieldFrame"_L1;
    // Meant for a QGroupBox; the line edit inside is styled through it. The top margin of 9px
    // makes room for the title, which is placed in the margin so that it sits on the outline.
    case StyleRole::OutlinedField: return "outlinedField"_L1;
    case StyleRole::PageText: return "pageText"_L1;
    case StyleRole::CardText: return "cardText"_L1;
    case StyleRole::NoDataText: return "noDataText"_L1;
    case StyleRole::CardList: return "cardList"_L1;
    case StyleRole::BusyBar: return "busyBar"_L1;
    case StyleRole::DialogField: return "dialogField"_L1;
    case StyleRole::WhitePanel: return "whitePanel"_L1;
    case StyleRole::Divider: return "divider"_L1;
    case StyleRole::PlainField: return "plainField"_L1;
    // The radius of 28px is half of 56, so a button of 56 by 56 px comes out round. The sheet sets
    // no size for it.
    case StyleRole::FloatingButton: return "floatingButton"_L1;
    case StyleRole::OptionDropDown: return "optionDropDown"_L1;
    // Border and padding add up to the same in both states, so the text does not jump on focus: 1
    // + 6 = 2 + 5 px vertically and 1 + 10 = 2 + 9 px horizontally.
    case StyleRole::DarkDropDown: return "darkDropDown"_L1;
    case StyleRole::ExportProgress: return "exportProgress"_L1;
    // Both the generated rules and the focus tints in kRules exist for onDark and onLight only. A
    // picker in another colour gets neither.
    case StyleRole::PickerField: return "pickerField"_L1;
    // Has no rule of its own in kRules; its look comes entirely from the generated rules, so the
    // role has no effect without one of the listed colours.
    case StyleRole::ColouredText: return "colouredText"_L1;
    case StyleRole::BoldColouredText: return "boldColouredText"_L1;
    case StyleRole::Badge: return "badge"_L1;
    case StyleRole::Tooltip: return "tooltip"_L1;
    // The selectors compare the whole value, so "tooltip" does not match here, and this role takes
    // no colour.
    case StyleRole::LightTooltip: return "lightTooltip"_L1;
    case StyleRole::TotalsCard: return "totalsCard"_L1;
    case StyleRole::SummaryCard: return "summaryCard"_L1;
    case StyleRole::ChartCard: return "chartCard"_L1;
    case StyleRole::PanelToggle: return "panelToggle"_L1;
    case StyleRole::DayTable: return "dayTable"_L1;
    // A container role: it is set on the widget around the radio buttons, not on the buttons.
    case StyleRole::RadioRow: return "radioRow"_L1;
    case StyleRole::ThinScrollBar: return "thinScrollBar"_L1;
    // Its rules cover the vertical direction only, unlike those of thinScrollBar, which cover
    // both.
    case StyleRole::DarkScrollBar: return "darkScrollBar"_L1;
    // The rule also names the widget two levels down, which is the content inside the scroll
    // area's viewport; otherwise the content could still paint its own ground.
    case StyleRole::TransparentScroll: return "transparentScroll"_L1;
    case StyleRole::WhiteScroll: return "whiteScroll"_L1;
    // Reaches the fields and buttons inside the container. One rule also depends on the object
    // name saveFilteredButton, and another on the "invalid" property of a line edit.
    case StyleRole::LogViewer: return "logViewer"_L1;
    case StyleRole::DrawerLink: return "drawerLink"_L1;
    case StyleRole::ProfileBadge: return "profileBadge"_L1;
    case StyleRole::SnackBar: return "snackBar"_L1;
    // Works only inside a QFrame with the snackBar role. There it is more specific than the
    // general tool button rule, so its 13px replace the 16px given to the other buttons.
    case StyleRole::SnackBarAction: return "snackBarAction"_L1;
    // Besides its ground and labels, this role turns the focus ring of action buttons inside it
    // from the onDark to the onLight colour.
    case StyleRole::LightPage: return "lightPage"_L1;
    case StyleRole::LightForm: return "lightForm"_L1;
    case StyleRole::MailTitleBar: return "mailTitleBar"_L1;
    case StyleRole::MailTitle: return "mailTitle"_L1;
    case StyleRole::MailTitleButton: return "mailTitleButton"_L1;
    case StyleRole::EmailChip: return "emailChip"_L1;
    case StyleRole::FieldCaption: return "fieldCaption"_L1;
    case StyleRole::Heading: return "heading"_L1;
    case StyleRole::SettingValue: return "settingValue"_L1;
    case StyleRole::SettingEdit: return "settingEdit"_L1;
    case StyleRole::DialogHeading: return "dialogHeading"_L1;
    }
    // Reached only with a value that is no enumerator. The empty name matches none of the role
    // selectors.
    return {};
}
