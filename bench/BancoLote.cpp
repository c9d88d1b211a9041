// Times the nightly batch (`tarvelo-lote generar`: the pending load, the
// files, the batch rows, the marks, the kept copies and their digests) on a
// list of N pending price rows, against the leanest known way to do the same
// work on this data: a script for the engine's own shell (bench/conjunto-
// sqlite.sh with the KX extension, bench/conjunto-pg.sh with psql), one
// transaction that builds the rows once into a temporary table, writes both
// files straight from it, inserts and marks with one statement each, then
// iconv, sha256sum and cp for the copies and the digests.
//
// Both sides run as whole processes, paired: each round gives each side its
// own fresh copy of one template database, runs them one after the other
// (which goes first alternates) and takes the ratio of that pair. The first
// pair is a warm-up, not counted; its outputs are compared in full (files
// byte for byte, MV_TARVELO and V_MA_PRECIOS row for row, the recorded
// digests, each side's kept copies), every later pair's files, digests and
// copies again. A ratio is printed only when every comparison held.
//
//   bench_lote sqlite 20000 [RONDAS]     template, the pairs, one line (RONDAS: 5)
//   bench_lote postgresql 20000          (server from TARVELO_PG_HOST/PORT/USER)
//   bench_lote latencia 20000 [RONDAS] [MS]  PostgreSQL MS ms away each way (10 unless
//                                        given): both sides through latencia.py; with
//                                        pg_stat_statements on the server, the
//                                        statements each side sent
//
// For timing each side with an outside timer:
//   bench_lote prepara sqlite 20000 DIR    template database in DIR
//   bench_lote compara sqlite 20000 DIR    one checked pair on fresh copies, one line
//   bench_lote programa sqlite 20000 DIR   tarvelo-lote generar on a fresh copy
//   bench_lote conjunto sqlite 20000 DIR   the set-based script on a fresh copy
//   bench_lote limpia postgresql 20000 DIR drops the copies left on the server
//
// A side's figures are its process tree's own, taken by mide_proceso (wall,
// user + system CPU of it and of every process it waited for, the largest
// resident peak among them). On PostgreSQL the server's CPU is in neither.
//
// TARVELO_PG_PUERTO_LADOS (or the latencia command) points both sides, and
// only them, at another port: a proxy in front of the server. The benchmark's
// own connections (copies, comparisons, counts) still go straight to it.

#include "BaseBanco.h"
#include "utility_library/Programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TARVELO_KX_SQLITE
#define TARVELO_KX_SQLITE "kx_sqlite"
#endif
#ifndef TARVELO_LOTE
#define TARVELO_LOTE "tarvelo-lote"
#endif
#ifndef TARVELO_MIDE
#define TARVELO_MIDE "mide_proceso"
#endif
#ifndef TARVELO_GUIONES
#define TARVELO_GUIONES "bench"
#endif

namespace {

const QDate kHoy(2026, 3, 10);
const QString kLista = QStringLiteral("M1");
const QString kUsuario = QStringLiteral("BANCO");
const QStringList kArchivos = {QStringLiteral("CAMBIOS.TXT"), QStringLiteral("BALANZA.TXT")};

QString entorno(const char* n, const QString& defecto = QString()) {
    const QString v = qEnvironmentVariable(n);
    return v.isEmpty() ? defecto : v;
}

// The port the sides connect to: a proxy's when one is in front of the server.
QString puertoLados() {
    return entorno("TARVELO_PG_PUERTO_LADOS", entorno("TARVELO_PG_PORT", "5432"));
}

[[noreturn]] void falla(const QString& texto) {
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::exit(1);
}

void ejecuta(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        falla(sql.left(200) + ": " + q.lastError().text());
    }
}

// ---------------------------------------------------------------------------

struct Base {
    bool pg = false;
    QString nombre; // SQLite file or PostgreSQL database
};

QSqlDatabase abre(const Base& b, const QString& conexion) {
    QSqlDatabase db = QSqlDatabase::addDatabase(b.pg ? "QPSQL" : "QSQLITE", conexion);
    db.setDatabaseName(b.nombre);
    if (b.pg) {
        db.setHostName(entorno("TARVELO_PG_HOST", "127.0.0.1"));
        db.setPort(entorno("TARVELO_PG_PORT", "5432").toInt());
        db.setUserName(entorno("TARVELO_PG_USER", "postgres"));
    }
    if (!db.open()) {
        falla("no se pudo abrir " + b.nombre + ": " + db.lastError().text());
    }
    if (!b.pg) {
        RegistraKXSqlite(db);
    }
    return db;
}

void enServidor(const QString& sql) {
    {
        QSqlDatabase s = abre(Base{true, "postgres"}, "servidor");
        ejecuta(s, sql);
        s.close();
    }
    QSqlDatabase::removeDatabase("servidor");
}

void prepara(const Base& b, int filas) {
    if (b.pg) {
        enServidor("CREATE DATABASE " + b.nombre + " ENCODING 'UTF8' TEMPLATE template0");
        {
            QSqlDatabase db = abre(b, "colacion");
            ejecuta(db, "CREATE COLLATION IF NOT EXISTS kx (provider = icu, locale = "
                        "'und-u-ks-level2', deterministic = false)");
            db.close();
        }
        QSqlDatabase::removeDatabase("colacion");
    }
    {
        QSqlDatabase db = abre(b, "prepara");
        BaseBanco::Llena(db, filas, kHoy, 1);
        db.close();
    }
    QSqlDatabase::removeDatabase("prepara");
}

void copia(const Base& de, const Base& a) {
    if (de.pg) {
        enServidor("CREATE DATABASE " + a.nombre + " TEMPLATE " + de.nombre);
    } else {
        QFile::remove(a.nombre);
        if (!QFile::copy(de.nombre, a.nombre)) {
            falla("no se pudo copiar " + de.nombre);
        }
    }
}

void borra(const Base& b) {
    if (b.pg) {
        enServidor("DROP DATABASE IF EXISTS " + b.nombre);
    } else {
        for (const char* sufijo : {"", "-wal", "-shm"}) {
            QFile::remove(b.nombre + sufijo);
        }
    }
}

struct Medida {
    double ms = 0;
    double cpu = 0;    // user + sys seconds of the process and the ones it waited for
    double picoMB = 0; // the largest resident peak among them
    qint64 sentencias = -1; // statements the server saw from it (-1: not counted)
};

// Runs `programa` with `args` as a child through mide_proceso (standard
// output thrown away, its messages into `mensajes`, shown if it fails) and
// waits for it: its wall time, CPU and resident peak. Fails unless it exits
// with 0.
Medida correHijo(const QString& programa, const QStringList& args, const QString& mensajes) {
    const QString cifras = mensajes + QStringLiteral(".cifras");
    std::vector<QByteArray> textos{QByteArrayLiteral(TARVELO_MIDE), QFile::encodeName(cifras),
                                   QFile::encodeName(programa)};
    for (const QString& a : args) {
        textos.push_back(a.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& t : textos) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const QByteArray rutaMensajes = QFile::encodeName(mensajes);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, rutaMensajes.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The sides reach the server through TARVELO_PG_PORT (the script) or
    // their command line (the program): the proxy's port when there is one.
    std::vector<QByteArray> variables;
    for (char** e = environ; *e; ++e) {
        if (!QByteArray(*e).startsWith("TARVELO_PG_PORT=")) {
            variables.emplace_back(*e);
        }
    }
    variables.push_back("TARVELO_PG_PORT=" + puertoLados().toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data()) != 0) {
        falla("no se pudo iniciar " + programa);
    }
    posix_spawn_file_actions_destroy(&acciones);
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        QFile f(mensajes);
        f.open(QIODevice::ReadOnly);
        falla(QString("%1 termino con %2\n%3")
                  .arg(programa)
                  .arg(estado)
                  .arg(QString::fromLocal8Bit(f.readAll())));
    }
    QFile f(cifras);
    if (!f.open(QIODevice::ReadOnly)) {
        falla("no se pudo leer " + cifras);
    }
    const QList<QByteArray> v = f.readAll().simplified().split(' ');
    if (v.size() != 3) {
        falla("cifras ilegibles en " + cifras);
    }
    Medida m;
    m.ms = v[0].toDouble();
    m.cpu = v[1].toDouble();
    m.picoMB = v[2].toDouble() / 1024.0;
    return m;
}

// The folder both sides write their files into: the path recorded in
// MV_TARVELO is then the same text.
QString carpetaSalida(const QString& carpeta) {
    const QString s = QDir(carpeta).filePath("salida");
    QDir().mkpath(s);
    return s;
}

// The program as the nightly run starts it, on base `b`: its files into `salida`.
Medida porPrograma(const Base& b, const QString& salida, const QString& trabajo) {
    const QString linea =
        b.pg ? QString("@Plataforma=POSTGRESQL; @server=%1; @Puerto=%2; @dbname=%3; @usuario=%4; "
                       "@Password=; @UsuarioLogeado=%5")
                   .arg(entorno("TARVELO_PG_HOST", "127.0.0.1"), puertoLados(), b.nombre, entorno("TARVELO_PG_USER", "postgres"), kUsuario)
             : QString("@Plataforma=SQLITE; @server=.; @dbname=%1; @usuario=%2; "
                       "@UsuarioLogeado=%2")
                   .arg(b.nombre, kUsuario);
    return correHijo(TARVELO_LOTE,
                     {"generar", linea, "--lista", kLista, "--carpeta", salida, "--hoy",
                      kHoy.toString(Qt::ISODate)},
                     QDir(trabajo).filePath("programa.err"));
}

// The set-based script on base `b`, its files, copies and digests into `salida`.
Medida porConjunto(const Base& b, const QString& salida, const QString& trabajo) {
    const QString guion =
        QDir(TARVELO_GUIONES).filePath(b.pg ? "conjunto-pg.sh" : "conjunto-sqlite.sh");
    return correHijo("bash", {guion, b.nombre, salida, kLista, kHoy.toString(Qt::ISODate)},
                     QDir(trabajo).filePath("conjunto.err"));
}

// ---------------------------------------------------------------------------
// Equal outputs.

QString difiereArchivo(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return "falta " + (fa.isOpen() ? b : a);
    }
    const QByteArray x = fa.readAll(), y = fb.readAll();
    if (x == y) {
        return QString();
    }
    qsizetype i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) {
        ++i;
    }
    const qsizetype linea = x.left(i).count('\n');
    const auto lineaDe = [&](const QByteArray& t) {
        const qsizetype ini = t.lastIndexOf('\n', i - 1) + 1;
        const qsizetype fin = t.indexOf('\r', ini);
        return QString::fromLatin1(t.mid(ini, fin < 0 ? -1 : fin - ini));
    };
    return QString("%1: %2 y %3 bytes; primera diferencia en el byte %4 (registro %5)\n  "
                   "programa: [%6]\n  conjunto: [%7]")
        .arg(QFileInfo(a).fileName())
        .arg(x.size())
        .arg(y.size())
        .arg(i)
        .arg(linea + 1)
        .arg(lineaDe(x), lineaDe(y));
}

QStringList filasDe(const Base& b, const QString& sql) {
    QStringList r;
    {
        QSqlDatabase db = abre(b, "compara");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            falla(sql + ": " + q.lastError().text());
        }
        const int columnas = q.record().count();
        while (q.next()) {
            QStringList celdas;
            for (int i = 0; i < columnas; ++i) {
                const QVariant v = q.value(i);
                celdas << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            r << celdas.join(QLatin1Char('|'));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("compara");
    return r;
}

QString difiereTabla(const Base& a, const Base& b, const QString& tabla) {
    const QString sql = "SELECT * FROM " + tabla + " ORDER BY ID";
    const QStringList x = filasDe(a, sql), y = filasDe(b, sql);
    if (x == y) {
        return QString();
    }
    qsizetype i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) {
        ++i;
    }
    return QString("%1: %2 y %3 filas; primera diferencia en la fila %4\n  programa: [%5]\n  "
                   "conjunto: [%6]")
        .arg(tabla)
        .arg(x.size())
        .arg(y.size())
        .arg(i + 1)
        .arg(i < x.size() ? x[i] : QString(), i < y.size() ? y[i] : QString());
}

// What differs between the two sides' outputs: the files in `dePrograma` and
// `deConjunto`, the digests recorded in each base and each side's kept
// copies; with `tablas`, MV_TARVELO and V_MA_PRECIOS row for row too.
QStringList diferencias(const Base& nuestra, const Base& otra, const QString& dePrograma,
                        const QString& deConjunto, bool tablas) {
    QStringList r;
    for (const QString& n : kArchivos) {
        const QString d =
            difiereArchivo(QDir(dePrograma).filePath(n), QDir(deConjunto).filePath(n));
        if (!d.isEmpty()) {
            r << d;
        }
    }
    if (tablas) {
        for (const char* t : {"MV_TARVELO", "V_MA_PRECIOS"}) {
            const QString d = difiereTabla(nuestra, otra, t);
            if (!d.isEmpty()) {
                r << d;
            }
        }
    }
    // The same digests recorded, and copies kept that equal the files.
    const QString huellas =
        "SELECT Codigo, Archivo, Largo, Sha256 FROM MV_TARVELO_ARCHIVOS ORDER BY Archivo";
    const QStringList h1 = filasDe(nuestra, huellas), h2 = filasDe(otra, huellas);
    if (h1 != h2 || h2.size() != 2) {
        r << "MV_TARVELO_ARCHIVOS: " + h1.join(" ") + " / " + h2.join(" ");
    }
    const QString codigo =
        filasDe(otra, "SELECT MAX(Codigo) FROM MV_TARVELO").value(0).section('|', 0, 0);
    for (const QString& lado : {dePrograma, deConjunto}) {
        for (const QString& n : kArchivos) {
            const QString copia = "historial/" + kLista + "/" + codigo + "/" + n;
            const QString d = difiereArchivo(QDir(lado).filePath(n), QDir(lado).filePath(copia));
            if (!d.isEmpty()) {
                r << lado + "/" + copia + ": " + d;
            }
        }
    }
    return r;
}

// ---------------------------------------------------------------------------

Base baseEn(bool pg, const QString& carpeta, const QString& nombre) {
    return pg ? Base{true,
                     QString("banco_%1_%2").arg(QCoreApplication::applicationPid()).arg(nombre)}
              : Base{false, QDir(carpeta).filePath(nombre + ".db")};
}

Base plantilla(bool pg, const QString& carpeta, int filas) {
    return pg ? Base{true, QString("banco_plantilla_%1").arg(filas)}
              : Base{false, QDir(carpeta).filePath(QString("plantilla_%1.db").arg(filas))};
}

// Moves a side's files and kept copies out of the shared output folder.
void aparta(const QString& salida, const QString& destino) {
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    for (const QString& n : kArchivos) {
        QFile::rename(QDir(salida).filePath(n), QDir(destino).filePath(n));
    }
    QDir().rename(QDir(salida).filePath("historial"), QDir(destino).filePath("historial"));
}

struct Par {
    Medida programa, conjunto;
    QStringList diferencias;
    int filasLote = 0;
    qint64 bytesCambios = 0, bytesBalanza = 0;
};

// Statements counted by the server's pg_stat_statements, when it has it.
bool gCuenta = false;

void reiniciaCuentas() {
    enServidor("SELECT pg_stat_statements_reset()");
}

qint64 sentenciasDe(const Base& b) {
    return filasDe(Base{true, "postgres"},
                   "SELECT coalesce(sum(s.calls), 0) FROM pg_stat_statements s JOIN pg_database d "
                   "ON d.oid = s.dbid WHERE d.datname = '" + b.nombre + "'")
        .value(0)
        .toLongLong();
}

// Whether the server counts statements: the extension made in its first database.
bool cuentaSentencias() {
    QSqlDatabase s = abre(Base{true, "postgres"}, "extension");
    bool hay = QSqlQuery(s).exec("CREATE EXTENSION IF NOT EXISTS pg_stat_statements");
    if (hay) {
        hay = QSqlQuery(s).exec("SELECT pg_stat_statements_reset()");
    }
    s.close();
    s = QSqlDatabase();
    QSqlDatabase::removeDatabase("extension");
    return hay;
}

// One pair on fresh copies of the template in `carpeta`, the program first
// or second; with `completo` the tables are compared too.
Par unPar(bool pg, int filas, const QString& carpeta, bool programaPrimero, bool completo) {
    QTemporaryDir dir(QDir(carpeta).filePath("par-XXXXXX"));
    Programa::fijaCarpeta(dir.path());
    const Base molde = plantilla(pg, carpeta, filas);
    const Base nuestra = baseEn(pg, dir.path(), "programa");
    const Base otra = baseEn(pg, dir.path(), "conjunto");
    copia(molde, nuestra);
    copia(molde, otra);
    if (pg) {
        // The copies' writes on disk before either side starts (a user
        // without the right to ask for it goes on without).
        {
            QSqlDatabase s = abre(Base{true, "postgres"}, "servidor");
            QSqlQuery(s).exec("CHECKPOINT");
            s.close();
        }
        QSqlDatabase::removeDatabase("servidor");
    }
    const QString salida = carpetaSalida(carpeta);
    const QString dePrograma = QDir(dir.path()).filePath("programa");
    const QString deConjunto = QDir(dir.path()).filePath("conjunto");
    Par p;
    for (int i = 0; i < 2; ++i) {
        const bool programa = (i == 0) == programaPrimero;
        if (pg && gCuenta) {
            reiniciaCuentas();
        }
        Medida& m = programa ? p.programa : p.conjunto;
        if (programa) {
            m = porPrograma(nuestra, salida, dir.path());
            aparta(salida, dePrograma);
        } else {
            m = porConjunto(otra, salida, dir.path());
            aparta(salida, deConjunto);
        }
        if (pg && gCuenta) {
            m.sentencias = sentenciasDe(programa ? nuestra : otra);
        }
    }
    p.diferencias = diferencias(nuestra, otra, dePrograma, deConjunto, completo);
    p.filasLote = int(filasDe(nuestra, "SELECT ID FROM MV_TARVELO WHERE Codigo = (SELECT "
                                       "MAX(Codigo) FROM MV_TARVELO)")
                          .size());
    p.bytesCambios = QFileInfo(QDir(dePrograma).filePath("CAMBIOS.TXT")).size();
    p.bytesBalanza = QFileInfo(QDir(dePrograma).filePath("BALANZA.TXT")).size();
    borra(nuestra);
    borra(otra);
    return p;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "median (min-max)" of a figure over the counted pairs.
QString rango(const std::vector<double>& v, int decimales) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QString("%1 (%2-%3)")
        .arg(mediana(v), 0, 'f', decimales)
        .arg(*lo, 0, 'f', decimales)
        .arg(*hi, 0, 'f', decimales);
}

// A warm-up pair compared in full, then `rondas` counted pairs, each
// compared again; one line of figures (ratios only when all were equal).
int pareado(bool pg, int filas, const QString& carpeta, int rondas) {
    const char* motor = pg ? "postgresql" : "sqlite";
    const Par primero = unPar(pg, filas, carpeta, true, true);
    QStringList dif = primero.diferencias;
    std::vector<double> msP, msC, cpuP, cpuC, picoP, picoC, razon, razonCpu, senP, senC;
    for (int i = 0; i < rondas && dif.isEmpty(); ++i) {
        const Par p = unPar(pg, filas, carpeta, i % 2 == 1, false);
        dif = p.diferencias;
        msP.push_back(p.programa.ms);
        msC.push_back(p.conjunto.ms);
        cpuP.push_back(p.programa.cpu);
        cpuC.push_back(p.conjunto.cpu);
        picoP.push_back(p.programa.picoMB);
        picoC.push_back(p.conjunto.picoMB);
        razon.push_back(p.programa.ms / p.conjunto.ms);
        razonCpu.push_back(p.programa.cpu / p.conjunto.cpu);
        senP.push_back(double(p.programa.sentencias));
        senC.push_back(double(p.conjunto.sentencias));
    }
    if (!dif.isEmpty()) {
        std::printf("motor=%s filas=%d SALIDAS DISTINTAS, sin razon:\n%s\n", motor, filas,
                    qPrintable(dif.join('\n')));
        return 2;
    }
    std::printf("motor=%s filas=%d filas_lote=%d salidas=iguales (CAMBIOS %lld B, BALANZA %lld "
                "B, MV_TARVELO, V_MA_PRECIOS, huellas, copias) pares=%d\n"
                "  programa: %s ms cpu %s s pico %s MiB\n"
                "  conjunto: %s ms cpu %s s pico %s MiB\n"
                "  razon=%s cpu %s\n",
                motor, filas, primero.filasLote, (long long)primero.bytesCambios,
                (long long)primero.bytesBalanza, rondas, qPrintable(rango(msP, 0)),
                qPrintable(rango(cpuP, 2)), qPrintable(rango(picoP, 1)), qPrintable(rango(msC, 0)),
                qPrintable(rango(cpuC, 2)), qPrintable(rango(picoC, 1)),
                qPrintable(rango(razon, 2)), qPrintable(rango(razonCpu, 2)));
    if (pg && gCuenta) {
        std::printf("  sentencias en el servidor: programa %s conjunto %s\n",
                    qPrintable(rango(senP, 0)), qPrintable(rango(senC, 0)));
    }
    std::fflush(stdout);
    return 0;
}

// One pair compared in full, one line (the `compara` command).
int compara(bool pg, int filas, const QString& carpeta) {
    const Par p = unPar(pg, filas, carpeta, true, true);
    const char* motor = pg ? "postgresql" : "sqlite";
    if (!p.diferencias.isEmpty()) {
        std::printf("motor=%s filas=%d SALIDAS DISTINTAS, sin razon:\n%s\n", motor, filas,
                    qPrintable(p.diferencias.join('\n')));
        return 2;
    }
    std::printf("motor=%s filas=%d filas_lote=%d salidas=iguales (CAMBIOS %lld B, BALANZA %lld "
                "B, MV_TARVELO, V_MA_PRECIOS, huellas, copias) programa: %.0f ms cpu %.2f s pico "
                "%.1f MiB | conjunto: %.0f ms cpu %.2f s pico %.1f MiB | razon=%.2f cpu %.2f\n",
                motor, filas, p.filasLote, (long long)p.bytesCambios, (long long)p.bytesBalanza,
                p.programa.ms, p.programa.cpu, p.programa.picoMB, p.conjunto.ms, p.conjunto.cpu,
                p.conjunto.picoMB, p.programa.ms / p.conjunto.ms, p.programa.cpu / p.conjunto.cpu);
    return 0;
}

// One side alone on a fresh copy of the prepared template, as a whole
// process for an outside timer; the copy is removed afterwards (on
// PostgreSQL by `limpia`: dropping a database costs the server a checkpoint).
int unLado(const QString& lado, bool pg, int filas, const QString& carpeta) {
    QDir().mkpath(carpeta);
    const Base molde = plantilla(pg, carpeta, filas);
    if (lado == "prepara") {
        borra(molde);
        prepara(molde, filas);
        return 0;
    }
    if (lado == "compara") {
        return compara(pg, filas, carpeta);
    }
    if (lado == "limpia") {
        if (pg) {
            for (const QString& n :
                 filasDe(Base{true, "postgres"},
                         "SELECT datname FROM pg_database WHERE datname LIKE 'banco\\_%' AND "
                         "datname NOT LIKE 'banco\\_plantilla\\_%'")) {
                borra(Base{true, n});
            }
        }
        return 0;
    }
    QTemporaryDir dir(QDir(carpeta).filePath("corrida-XXXXXX"));
    Programa::fijaCarpeta(dir.path());
    const Base b = baseEn(pg, dir.path(), lado);
    copia(molde, b);
    const QString salida = carpetaSalida(carpeta);
    const Medida m = lado == "programa" ? porPrograma(b, salida, dir.path())
                                        : porConjunto(b, salida, dir.path());
    if (!pg) {
        borra(b);
    }
    std::printf("%s %s filas=%d %.0f ms cpu %.2f s pico %.1f MiB\n", qPrintable(lado),
                pg ? "postgresql" : "sqlite", filas, m.ms, m.cpu, m.picoMB);
    return 0;
}

// The proxy that puts the server `ms` milliseconds away each way, on a free
// port; the sides connect to it. Ends with the benchmark.
void conLatencia(QProcess& proxy, int ms) {
    // A port the system hands out free, and whether something listens on it.
    const auto enlaza = [](int puerto, bool escucha) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(puerto));
        int r = -1;
        if (escucha) {
            socklen_t largo = sizeof(a);
            if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
                getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0) {
                r = ntohs(a.sin_port);
            }
        } else {
            r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        }
        close(s);
        return r;
    };
    const int puerto = enlaza(0, true);
    proxy.setProgram("python3");
    proxy.setArguments({QDir(TARVELO_GUIONES).filePath("latencia.py"), QString::number(puerto),
                        entorno("TARVELO_PG_PORT", "5432"), QString::number(ms)});
    proxy.setProcessChannelMode(QProcess::ForwardedChannels);
    proxy.start();
    if (!proxy.waitForStarted()) {
        falla("no se pudo iniciar latencia.py");
    }
    for (int i = 0; i < 100; ++i) {
        if (enlaza(puerto, false) == 0) {
            qputenv("TARVELO_PG_PUERTO_LADOS", QByteArray::number(puerto));
            std::printf("latencia: %d ms cada sentido (proxy en el puerto %d)\n", ms, puerto);
            std::fflush(stdout);
            return;
        }
        QThread::msleep(50);
    }
    falla("latencia.py no escucha");
}

// Template and the pairs in a temporary folder.
int unaCorrida(bool pg, int filas, int rondas) {
    QTemporaryDir dir;
    const Base molde = plantilla(pg, dir.path(), filas);
    if (pg) {
        borra(molde);
    }
    prepara(molde, filas);
    const int r = pareado(pg, filas, dir.path(), rondas);
    if (pg) {
        borra(molde);
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    a.removeFirst();
    // The SQLite script loads the KX collation from here.
    qputenv("KX", QFile::encodeName(TARVELO_KX_SQLITE));
    const QStringList lados = {"prepara", "programa", "conjunto", "compara", "limpia"};
    if (!a.isEmpty() && lados.contains(a[0])) {
        if (a.size() < 4) {
            falla("uso: bench_lote prepara|programa|conjunto|compara|limpia sqlite|postgresql "
                  "FILAS CARPETA");
        }
        const bool pg = a[1].compare("postgresql", Qt::CaseInsensitive) == 0;
        return unLado(a[0], pg, a[2].toInt(), QDir(a[3]).absolutePath());
    }
    QProcess proxy;
    if (!a.isEmpty() && a[0] == "latencia") {
        if (a.size() < 2) {
            falla("uso: bench_lote latencia FILAS [RONDAS] [MS]");
        }
        conLatencia(proxy, a.size() >= 4 ? a[3].toInt() : 10);
        gCuenta = cuentaSentencias();
        const int r = unaCorrida(true, a[1].toInt(), a.size() >= 3 ? a[2].toInt() : 5);
        proxy.kill();
        proxy.waitForFinished();
        return r;
    }
    const int rondas = a.size() >= 3 ? a[2].toInt() : 5;
    if (a.size() < 2 || rondas < 1) {
        falla("uso: bench_lote sqlite|postgresql FILAS [RONDAS]");
    }
    const bool pg = a[0].compare("postgresql", Qt::CaseInsensitive) == 0;
    gCuenta = pg && cuentaSentencias();
    return unaCorrida(pg, a[1].toInt(), rondas);
}
