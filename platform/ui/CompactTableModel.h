#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

// A table model for long lists of texts: every row's cells live, as UTF-8, in
// one shared buffer, and each row costs a buffer offset and a tag beside its
// text. Rows carry a tag (an integer key in practice) and columns carry a tag
// and a header.
class CompactTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompactTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setColumnCount(int count);
    QString header(int column) const;
    void setHeader(int column, const QString& text);
    QVariant columnTag(int column) const;
    void setColumnTag(int column, const QVariant& tag);

    // Appends rows in one step; each row has one text per column (missing ones are empty).
    void appendRows(const std::vector<QStringList>& cells, const QVariantList& tags);
    int appendRow(const QStringList& cells, const QVariant& tag);
    QString cell(int row, int column) const;
    QStringList rowCells(int row) const;
    void setCell(int row, int column, const QString& text);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    void removeRowAt(int row);
    void removeAllRows();
    // Puts the rows in the order given: order[i] is the old index of the new row i.
    void reorder(const std::vector<int>& order);

    // Bytes held for the rows: the text buffer, offsets and tags.
    qint64 memoryBytes() const;
    // Gives back the room that growing left unused.
    void squeeze();

    // Builds rows from UTF-8 cell texts and adds them to the model in one step.
    class Appender {
    public:
        explicit Appender(CompactTableModel& model) : model_(model) {}
        ~Appender() { commit(); }
        void addCell(QByteArrayView utf8);
        void endRow(const QVariant& tag);
        int pendingRows() const { return int(rows_.size()); }
        // Adds the finished rows to the model (a row begun but not ended is added with its cells so far).
        void commit();

    private:
        CompactTableModel& model_;
        std::vector<char> text_;
        std::vector<quint64> rowStarts_;
        std::vector<QVariant> rows_;
        int cellsInRow_ = 0;
    };

private:
    struct RowEntry {
        quint64 offset : 63;     // start of the row's cells in text_
        quint64 hasIntTag : 1;
        qint64 intTag;           // the tag when it is an integer
    };

    void checkRow(int row) const;
    void checkColumn(int column) const;
    quint64 storeCells(const QStringList& cells);
    quint64 rowBytes(int row) const;
    void compactIfWasteful();
    QVariant tagOf(int row) const;
    void setTagOf(int row, const QVariant& tag);

    int columns_ = 0;
    QStringList headers_;
    QVariantList columnTags_;
    std::vector<RowEntry> rows_;
    std::vector<char> text_;          // per row: for each column a length (varint) and UTF-8 bytes
    quint64 waste_ = 0;               // bytes of rewritten or removed rows still in text_
    QHash<int, QVariant> otherTags_;  // tags that are not integers, by row
};
