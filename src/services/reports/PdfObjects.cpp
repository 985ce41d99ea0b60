/*
 * Appends each object to one buffer and notes the byte offset where it starts, from which finish()
 * builds the cross-reference table. An object's number is its index in the offset list, so
 * reserving just adds an entry. Nothing here locks: calls that change an instance must not
 * overlap, while pack() touches no shared state.
 */
#include "PdfObjects.h"

#include <QString>

PdfObjects::PdfObjects()
    : m_out(QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"))
    , m_offsets{0} // object 0 heads the free list
{
}

int PdfObjects::reserve()
{
    m_offsets.append(0);
    return int(m_offsets.size() - 1);
}

void PdfObjects::write(int number, const QByteArray &body)
{
    // Noted before the object's first byte is appended. The number must come from reserve(), and
    // each is written once.
    m_offsets[number] = m_out.size();
    m_out += QByteArray::number(number) + " 0 obj\n";
    m_out += body;
    m_out += "\nendobj\n";
}

int PdfObjects::add(const QByteArray &body)
{
    const int number = reserve();
    write(number, body);
    return number;
}

int PdfObjects::addStream(const QByteArray &data, const QByteArray &dictionary)
{
    return addPacked(pack(data), dictionary);
}

int PdfObjects::addPacked(const QByteArray &packed, const QByteArray &dictionary)
{
    const int number = reserve();
    m_offsets[number] = m_out.size();
    // The length counts the packed bytes only, not the line break before endstream.
    m_out += QByteArray::number(number) + " 0 obj\n<<" + dictionary + " /Length " +
             QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n";
    m_out += packed;
    m_out += "\nendstream\nendobj\n";
    return number;
}

QByteArray PdfObjects::pack(const QByteArray &data)
{
    // The fastest level: page contents repeat so much that it packs them
    // nearly as well as the default, at a third of the time.
    return qCompress(data, 1).mid(4); // zlib data after Qt's length prefix
}

QByteArray PdfObjects::finish(int catalog, int info)
{
    const qint64 xref = m_out.size();
    m_out += "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, as readers find entries by position: offset 15 becomes
    // "0000000015 00000 n " and a line break.
    for (qsizetype i = 1; i < m_offsets.size(); ++i)
        m_out += QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    m_out += "trailer\n<< /Size " + QByteArray::number(m_offsets.size()) + " /Root " +
             QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" +
             QByteArray::number(xref) + "\n%%EOF\n";
    return std::move(m_out);
}

QByteArray PdfObjects::textString(const QString &text)
{
    // Hex needs no escaping of brackets: "A" gives <feff0041>. Surrogate pairs pass through as two
    // units.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex() + '>';
}
