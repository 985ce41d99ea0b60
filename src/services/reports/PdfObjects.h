#pragma once

#include <QByteArray>
#include <QList>

// The numbered objects of a PDF file, written one after the other into one
// byte array, with the cross-reference table and the trailer at the end.
// Numbers may be reserved before their object is written (a page names its
// fonts before they are complete).
class PdfObjects
{
public:
    PdfObjects();

    int reserve();
    void write(int number, const QByteArray &body);
    int add(const QByteArray &body);
    // A stream object, compressed: `dictionary` holds the entries besides its
    // length and filter.
    int addStream(const QByteArray &data, const QByteArray &dictionary = {});
    // A stream compressed by pack() beforehand (on any thread).
    int addPacked(const QByteArray &packed, const QByteArray &dictionary = {});
    static QByteArray pack(const QByteArray &data);

    // The whole file; no object may be added afterwards.
    QByteArray finish(int catalog, int info);

    // A text string (UTF-16 with its byte order mark, in hex), as the
    // document information and names use.
    static QByteArray textString(const QString &text);

private:
    QByteArray m_out;
    QList<qint64> m_offsets; // by object number; 0: reserved, not written yet
};
