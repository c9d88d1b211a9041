#include "db/CapacidadesMotor.h"
#include "db/Plataforma.h"
#include "db/motores/Motor.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <gtest/gtest.h>

// Every platform has its engine, reached by its name in any case, and the
// engine behind a bare Qt connection is found by its driver.
TEST(Motores, CadaPlataformaTieneSuMotorYSuNombre) {
    const struct {
        Plataforma plataforma;
        const char* nombre;
    } casos[] = {{Plataforma::SqlServer, "SqlServer"},
                 {Plataforma::Oracle, "oracle"},
                 {Plataforma::PostgreSql, " POSTGRESQL "},
                 {Plataforma::Sqlite, "sqlite"}};
    for (const auto& c : casos) {
        EXPECT_EQ(MotorDe(c.plataforma).plataforma(), c.plataforma) << c.nombre;
        Plataforma leida = Plataforma::SqlServer;
        ASSERT_TRUE(LeePlataforma(QString::fromLatin1(c.nombre), leida)) << c.nombre;
        EXPECT_EQ(leida, c.plataforma) << c.nombre;
        EXPECT_EQ(NombrePlataforma(c.plataforma), QString::fromLatin1(c.nombre).trimmed().toUpper());
    }
    Plataforma p = Plataforma::Sqlite;
    EXPECT_FALSE(LeePlataforma(QStringLiteral("MYSQL"), p));
    EXPECT_EQ(p, Plataforma::Sqlite);
    EXPECT_EQ(Motores().size(), size_t(4));
}

TEST(Motores, LaConexionQtDiceSuMotor) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "motor-sqlite");
        const CapacidadesMotor c = CapacidadesMotor::de(db);
        EXPECT_EQ(c.plataforma, Plataforma::Sqlite);
        EXPECT_TRUE(c.leeMientrasEjecuta);
        EXPECT_EQ(c.diaDe("F"), "date(F)");
    }
    QSqlDatabase::removeDatabase("motor-sqlite");
    {
        // Any other driver is ODBC to SQL Server: no native cursor or chained
        // statements, its own savepoint words.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), "motor-odbc");
        const CapacidadesMotor c = CapacidadesMotor::de(db);
        EXPECT_EQ(c.plataforma, Plataforma::SqlServer);
        EXPECT_FALSE(c.cursorDeclarado);
        EXPECT_EQ(c.puntoGuardado("p"), "SAVE TRANSACTION p");
        EXPECT_TRUE(c.liberaPunto("p").isEmpty());
    }
    QSqlDatabase::removeDatabase("motor-odbc");
    const CapacidadesMotor pg = CapacidadesMotor::de(Plataforma::PostgreSql, false);
    EXPECT_TRUE(pg.cursorDeclarado && pg.sentenciasEncadenadas && pg.insercionCondicionada);
    EXPECT_FALSE(CapacidadesMotor::de(Plataforma::PostgreSql, true).cursorDeclarado);
    EXPECT_FALSE(CapacidadesMotor::de(Plataforma::Oracle, false).puntosDeGuardado);
}

// A driver's English text reaches the operator after a Spanish sentence of
// what happened and what to do, chosen by the engine from the SQL state, the
// native code or the driver's words; a failure nothing particular is known
// of keeps the driver's text alone.
TEST(Motores, CadaFalloConocidoSeDiceEnCastellano) {
    const struct {
        Plataforma plataforma;
        const char* texto;
        const char* sqlState;
        qint32 nativo;
        bool enlacePerdido;
        const char* empieza; // empty: no sentence
    } casos[] = {
        {Plataforma::Sqlite, "database disk image is malformed", "HY000", 11, false,
         "El archivo de la base de datos está dañado"},
        {Plataforma::Sqlite, "database disk image is malformed", "HY000", 0, false,
         "El archivo de la base de datos está dañado"},
        {Plataforma::Sqlite, "file is not a database", "HY000", 26, false,
         "El archivo de la base de datos está dañado"},
        {Plataforma::Sqlite, "database is locked", "HY000", 5, false, "Se agotó la espera"},
        {Plataforma::Sqlite, "database or disk is full", "HY000", 13, false,
         "El disco de la base de datos está lleno"},
        {Plataforma::Sqlite, "disk I/O error", "HY000", 10 | (3 << 8), false,
         "No se pudo leer o escribir el archivo"},
        {Plataforma::Sqlite, "attempt to write a readonly database", "HY000", 8, false,
         "La base de datos no admite escritura"},
        {Plataforma::Sqlite, "falla inyectada", "HY000", 19, false, ""},
        {Plataforma::PostgreSql,
         "FATAL:  terminating connection due to administrator command server closed the "
         "connection unexpectedly",
         "57P01", 0, true, "El servidor de la base de datos cerró la conexión"},
        {Plataforma::PostgreSql, "canceling statement due to lock timeout", "55P03", 0, false,
         "Se agotó la espera de un bloqueo"},
        {Plataforma::PostgreSql, "canceling statement due to statement timeout", "57014", 0, false,
         "Se agotó el tiempo de espera del comando"},
        {Plataforma::PostgreSql,
         "server closed the connection unexpectedly This probably means the server terminated "
         "abnormally",
         "", 0, true, "Se perdió la conexión con el servidor"},
        {Plataforma::PostgreSql,
         "could not connect to server: Connection refused Is the server running on host",
         "08001", 0, false, "No se pudo llegar al servidor"},
        {Plataforma::PostgreSql, "deadlock detected", "40P01", 0, false,
         "Esta operación y otra estación se esperaban"},
        {Plataforma::PostgreSql, "could not extend file: No space left on device", "53100", 0,
         false, "El servidor de la base de datos se quedó sin espacio"},
        {Plataforma::PostgreSql, "falla inyectada", "P0001", 0, false, ""},
        {Plataforma::SqlServer, "[FreeTDS][SQL Server]Communication link failure", "08S01", 0,
         true, "Se perdió la conexión con el servidor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString frase = MotorDe(c.plataforma)
                                  .explicaFallo(QString::fromUtf8(c.texto),
                                                QString::fromLatin1(c.sqlState), c.nativo,
                                                c.enlacePerdido);
        if (*c.empieza == '\0') {
            EXPECT_TRUE(frase.isEmpty()) << frase.toStdString();
            continue;
        }
        EXPECT_TRUE(frase.startsWith(QString::fromUtf8(c.empieza))) << frase.toStdString();
        // What to do, in the same sentence or the next.
        EXPECT_TRUE(frase.contains(QRegularExpression(
            QStringLiteral("intentarlo|avise|verifique|libere"),
            QRegularExpression::CaseInsensitiveOption)))
            << frase.toStdString();
        EXPECT_FALSE(frase.contains(QString::fromUtf8(c.texto))) << frase.toStdString();
    }
}
