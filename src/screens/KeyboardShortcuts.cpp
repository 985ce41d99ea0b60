/*
 * Builds the list of shortcuts as text to read, then lays such a list out as an HTML table.
 * Nothing here binds a key.
 */
#include "KeyboardShortcuts.h"

QList<KeyboardShortcut> keyboardShortcuts(int pageCount)
{
    // With a pageCount of 5 the first entry reads "Alt+1 … Alt+5".
    return {
        {QStringLiteral("Alt+1 \u2026 Alt+%1").arg(pageCount), QStringLiteral("Open the drawer's pages in their order")},
        {QStringLiteral("Ctrl+F"), QStringLiteral("Go to the page's search")},
        {QStringLiteral("F5"), QStringLiteral("Reload the page")},
        {QStringLiteral("F1"), QStringLiteral("These shortcuts and About")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("Next / previous control")},
        {QStringLiteral("Space"), QStringLiteral("Press a button; open a date or time picker")},
        {QStringLiteral("Enter"), QStringLiteral("Press the focused button; in a dialog, its default button")},
        {QStringLiteral("Escape"), QStringLiteral("Close a dialog, keeping what was typed")},
        {QStringLiteral("F3 / Shift+F3"), QStringLiteral("Next / previous match in a log")},
        {QStringLiteral("Ctrl+Tab"), QStringLiteral("A tab character in the mail's Content")},
    };
}

QString shortcutTable(const QList<KeyboardShortcut> &shortcuts)
{
    QString rows;
    // Both texts are escaped because they end up inside markup, where a less-than sign would open
    // a tag. Passing them in one arg() call keeps a "%2" inside the keys from being replaced by
    // the action.
    for (const KeyboardShortcut &shortcut : shortcuts)
        rows += QStringLiteral("<tr><td style=\"padding-right:16px\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(shortcut.keys.toHtmlEscaped(), shortcut.action.toHtmlEscaped());
    return QStringLiteral("<table>%1</table>").arg(rows);
}
