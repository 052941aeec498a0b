// Saves a text file and a run log in a folder over and over, as runs of the program that share
// an output folder do; the run log in LOG_FOLDER where one is given, as the settings may name the
// text file's folder and the database's differently. Usage: save_loop FOLDER COUNT [LOG_FOLDER].
// Status 1, with the cause, at the first save that fails.
#include <QString>
#include <QTextStream>
#include <cstdio>

#include "SaveFile.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: save_loop FOLDER COUNT [LOG_FOLDER]\n");
        return 2;
    }
    // As written: a ".." in it is the system's to follow.
    const QString folder = QString::fromLocal8Bit(argv[1]) + u'/';
    const QString logFolder = argc == 4 ? QString::fromLocal8Bit(argv[3]) + u'/' : folder;
    const int count = QByteArray(argv[2]).toInt();
    const QByteArray text(3000, 't');
    for (int i = 0; i < count; ++i) {
        for (const QString& path :
             {folder + QStringLiteral("list.tvd"), logFolder + QStringLiteral("tvLog.txt")}) {
            QString error;
            if (!rt::saveWhole(path, text, &error)) {
                std::fprintf(stderr, "save %d of %s failed: %s\n", i,
                             path.toLocal8Bit().constData(), error.toLocal8Bit().constData());
                return 1;
            }
        }
    }
    return 0;
}
