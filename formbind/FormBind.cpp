/*
 * Small helpers the binding code shares: placeholders filled into a message, every shown text
 * passed through one encoding point, a row set's column found by name, and each bound control's
 * own opening work run from its window.
 */
#include "formbind/FormBind.h"

#include "formbind/OpeningHandler.h"
#include "platform/db/RowSet.h"
#include "platform/Exceptions.h"
#include "formbind/ErrorRule.h"

#include <QWidget>

namespace FormBind {

QString LocalizedMessage(const QString& messageTemplate, const QStringList& values) {
    QString message = messageTemplate;
    for (int k = 1; k <= values.size(); ++k)
        message.replace(QStringLiteral("<$") + QString::number(k) + QLatin1Char('>'), values[k - 1]);
    return message;
}

QString EncodeUTF8(const QString& text) { return text; }

int IndexOf(RowSet& rows, const QString& name) {
    try {
        for (int i = 0; i <= rows.LastColumnIndex(); ++i)
            if (rows.ColumnAt(i).Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    } catch (const DatabaseException&) {
        ShowError(QStringLiteral("Error: This column not be found in the database: ") + name);
    }
    return 0;
}

void OpenControls(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (auto* opening = dynamic_cast<OpeningHandler*>(control)) opening->Event_Opening();
}

}  // namespace FormBind
