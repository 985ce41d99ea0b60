#pragma once

#include "HttpCall.h"

#include <QString>

// The log-file server: "/api/Image/GetImage?imgPath=<Windows path>" answers
// the file's text as Base64 (a JSON string). The Windows path is mapped onto
// the files below one root folder, its drive letter dropped; a path that
// would leave that folder gets 400 and nothing is read, a missing file 404.
class LogFileRouter
{
public:
    explicit LogFileRouter(QString root);

    HttpReply handle(const HttpCall &call) const;

    // The file below the root that the Windows path names, or the empty text
    // when the path would leave the root. Does not touch the disk.
    QString mapPath(const QString &windowsPath) const;

private:
    QString m_root;
};
