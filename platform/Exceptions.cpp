#include "platform/Exceptions.h"

#include <QDir>

DatabaseFileGone::DatabaseFileGone(int errorNumber, const QString& file, const QString& note)
    : DatabaseException(errorNumber,
                        QStringLiteral("The data file %1 is gone: it was deleted or moved away.")
                                .arg(QDir::toNativeSeparators(file)) +
                            (note.isEmpty() ? QString() : QLatin1Char(' ') + note)),
      file_(file) {}

QString failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const VantrelException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected failure stopped the last action.");
    }
}
