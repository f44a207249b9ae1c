#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The cross-reference tables of a PDF file as a writer with classic tables leaves them
// (Qt's PDF writer, and our own appended updates): where each object lies, and the
// newest trailer. Entries stay in the file and are read when asked for, so memory does
// not grow with the number of objects. Every failure is an IOException whose message is
// the cause alone, in plain words; the caller names the file.
class PdfCrossReference {
public:
    struct Reference {
        qint64 number = -1;
        qint64 generation = 0;
        bool isValid() const { return number >= 0; }
    };

    explicit PdfCrossReference(const QString& path);
    PdfCrossReference(const PdfCrossReference&) = delete;
    PdfCrossReference& operator=(const PdfCrossReference&) = delete;

    qint64 fileSize() const { return fileSize_; }
    // Where the newest table starts, as the file's last "startxref" says.
    qint64 newestTableOffset() const { return sections_.first().offset; }
    // The newest trailer's dictionary, "<<" to ">>".
    const QByteArray& trailer() const { return sections_.first().trailer; }

    // The value of `key` in `dictionary` when it is a number or a reference; otherwise none.
    static qint64 number(const QByteArray& dictionary, const char* key);
    static Reference reference(const QByteArray& dictionary, const char* key);

    // The object's dictionary, "<<" to ">>"; throws when it is no dictionary where the tables say.
    QByteArray dictionary(Reference object) const;
    // Throws unless every object the tables list as in use starts where they say.
    void checkEveryObject() const;
    // The objects in use, the one written last first: a writer puts its fonts at the end.
    QList<Reference> objectsFromTheEnd() const;
    // The bytes of a stream whose dictionary gives its length as a number; throws otherwise.
    QByteArray streamData(Reference object) const;

private:
    struct Subsection {
        qint64 first = 0;
        qint64 count = 0;
        qint64 entriesOffset = 0;
    };
    struct Section {
        qint64 offset = 0;
        QList<Subsection> subsections;
        QByteArray trailer;
    };

    QByteArray readAt(qint64 offset, qint64 length) const;
    Section readSection(qint64 offset) const;
    qint64 offsetOf(Reference object) const;
    // Where the object's text begins, after its "<number> <generation> obj".
    qint64 checkObjectAt(qint64 offset, Reference object) const;

    struct Descriptor {
        int fd = -1;
        ~Descriptor();
    };

    Descriptor file_;
    qint64 fileSize_ = 0;
    QList<Section> sections_;  // newest first
};
