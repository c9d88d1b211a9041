#include "runtime/MensajesQt.h"
#include "utility_library/Reloj.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard error goes to a file while it lives.
class ErrorEstandarCapturado {
public:
    explicit ErrorEstandarCapturado(const QString& ruta) {
        std::fflush(stderr);
        viejo_ = ::dup(2);
        archivo_ = std::fopen(ruta.toLocal8Bit().constData(), "w");
        if (archivo_) {
            ::dup2(::fileno(archivo_), 2);
        }
    }
    ~ErrorEstandarCapturado() {
        std::fflush(stderr);
        ::dup2(viejo_, 2);
        ::close(viejo_);
        if (archivo_) {
            std::fclose(archivo_);
        }
    }

private:
    int viejo_ = -1;
    std::FILE* archivo_ = nullptr;
};

} // namespace

// Qt's English notes never reach standard error: the warnings the operator
// and the journal saw are dropped, a critical note goes to KXERR.LOG.
TEST(MensajesQt, NadaDeQtEnErrorEstandar) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray viejoTemp = qgetenv("temp");
    qputenv("temp", temp.path().toLocal8Bit());
    Reloj::fijaAhora(QDateTime(QDate(2026, 3, 10), QTime(21, 0, 0)));
    const QString capturado = QDir(temp.path()).filePath("stderr.txt");
    {
        ErrorEstandarCapturado captura(capturado);
        MensajesQt::Instala();
        qWarning("QSqlQuery::exec: database not open");
        qWarning("Unable to free statement: connection pointer is NULL");
        qWarning("QPixmap::scaleWidth: Pixmap is a null pixmap");
        qWarning("This plugin does not support raise()");
        qDebug("QSqlDatabasePrivate::removeDatabase: connection is still in use");
        qInfo("nota");
        qCritical("QPainter::begin: Paint device returned engine == 0");
        qInstallMessageHandler(nullptr);
    }
    Reloj::fijaAhora(QDateTime());
    qputenv("temp", viejoTemp);
    EXPECT_EQ(lee(capturado), QByteArray());
    const QByteArray log = lee(QDir(temp.path()).filePath("KXERR.LOG"));
    EXPECT_TRUE(log.contains("Qt - ")) << log.toStdString();
    EXPECT_TRUE(log.contains("QPainter::begin: Paint device returned engine == 0"))
        << log.toStdString();
    EXPECT_EQ(log.count("\r\n"), 1) << log.toStdString();
}

// A fatal one still ends the program, with its text.
TEST(MensajesQtDeathTest, FatalTerminaConSuTexto) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MensajesQt::Instala();
            qFatal("no se puede seguir");
        },
        "no se puede seguir");
}
