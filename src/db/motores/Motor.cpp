#include "db/motores/Motor.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

QString Motor::opcionesDeConexion(int) const {
    return QString();
}

void Motor::leeCodigoDeError(const QString& codigo, QString& sqlState, qint32& nativo) const {
    sqlState = codigo;
    // Not a number: the five characters packed six bits each, first
    // character lowest, so that "42P01" and "08006" give stable, distinct codes.
    if (codigo.size() != 5) {
        nativo = codigo.toInt();
        return;
    }
    nativo = 0;
    for (int i = 0; i < 5; ++i) {
        nativo |= qint32((codigo[i].toLatin1() - '0') & 0x3F) << (6 * i);
    }
}

bool Motor::soloPorOdbc() const {
    return false;
}

bool Motor::isolacionPorSesion() const {
    return false;
}

bool Motor::resultadosEncadenados() const {
    return false;
}

bool Motor::admiteBaseEstadisticas() const {
    return false;
}

bool Motor::enProceso() const {
    return false;
}

bool Motor::esEsperaAgotada(qint32) const {
    return false;
}

QString Motor::explicaFallo(const QString& texto, const QString&, qint32,
                           bool enlacePerdido) const {
    if (enlacePerdido) {
        return kEnlacePerdido;
    }
    static const QRegularExpression inalcanzable(
        QStringLiteral("could not connect|Connection refused|timeout expired|No route to host|"
                       "Network is unreachable|could not translate host name"),
        QRegularExpression::CaseInsensitiveOption);
    if (inalcanzable.match(texto).hasMatch()) {
        return kServidorInalcanzable;
    }
    return {};
}

const QString Motor::kEnlacePerdido =
    QStringLiteral("Se perdió la conexión con el servidor de la base de datos (el servidor se "
                   "detuvo o reinició, o se cortó la red): lo que se estaba haciendo no se "
                   "completó. Vuelva a intentarlo; si se repite, verifique la red y que el "
                   "servidor esté en marcha.");
const QString Motor::kServidorInalcanzable =
    QStringLiteral("No se pudo llegar al servidor de la base de datos: no responde o no acepta "
                   "conexiones. Verifique la red y que el servidor esté en marcha, y vuelva a "
                   "intentarlo.");
const QString Motor::kEsperaDeBloqueo =
    QStringLiteral("Se agotó la espera de un bloqueo: otra estación o programa tiene tomadas las "
                   "filas que esta operación necesita y no las liberó a tiempo. Vuelva a "
                   "intentarlo cuando termine; si se repite, avise al administrador.");

QString Motor::sondeoDeEnlace() const {
    return QStringLiteral("SELECT 1");
}

QStringList Motor::ordenesDeSesion(const QString&) const {
    return {};
}

QString Motor::diaDe(const QString& columna) const {
    return QStringLiteral("CAST(%1 AS DATE)").arg(columna);
}

QString Motor::puntoGuardado(const QString& nombre) const {
    return QStringLiteral("SAVEPOINT ") + nombre;
}

QString Motor::vuelveAPunto(const QString& nombre) const {
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre;
}

QString Motor::liberaPunto(const QString& nombre) const {
    return QStringLiteral("RELEASE SAVEPOINT ") + nombre;
}

QString Motor::archivoEsquema() const {
    return QString();
}

QString Motor::enteroLargo() const {
    return QStringLiteral("bigint");
}

QString Motor::creaTablaSiFalta(const QString& tabla, const QString& columnas) const {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ").arg(tabla) + columnas;
}

QStringList Motor::explicaFalloDeConexion(const QString&, const QString&, int, const QString&,
                                          const QString&) const {
    return {};
}

QStringList Motor::candadoDeTransaccion(const QString&, qint64, int) const {
    return {};
}

qint64 Motor::maximoCodigo() const {
    return std::numeric_limits<qint64>::max() - 1;
}

QString Motor::declaraCursor(const QString&, const QString&) const {
    return QString();
}

QString Motor::traeDeCursor(const QString&, int) const {
    return QString();
}

QString Motor::cierraCursor(const QString&) const {
    return QString();
}

QString Motor::tablaConIdDeFila() const {
    return QString();
}

QString Motor::buscaPorClaves(const QString& columnas, const QString& tabla, const QString& clave,
                              int cantidad) const {
    QString marcas;
    for (int i = 0; i < cantidad; ++i) {
        marcas += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla +
           QStringLiteral(" WHERE ") + clave + QStringLiteral(" IN (") + marcas + QLatin1Char(')');
}

QString Motor::porCadaClave(const QString&, int) const {
    return QString();
}

QString Motor::arregloDeClaves(const QStringList&) const {
    return QString();
}

QString Motor::tiposDeColumnas(const QString&) const {
    return QString();
}

bool Motor::reescribeSqlDeLaSuite() const {
    return false;
}

bool Motor::descartaTodoSet() const {
    return false;
}

bool Motor::nombresEntreComillas() const {
    return false;
}

bool Motor::recortaComoTexto() const {
    return false;
}

bool Motor::likeDistingueMayusculas() const {
    return false;
}

bool Motor::fechasLiteralesIso() const {
    return false;
}

QString Motor::colacionDeTexto() const {
    return QString();
}

QString Motor::ahora() const {
    return QStringLiteral("GETDATE()");
}

bool Motor::fechasComoTexto() const {
    return false;
}

QString Motor::fechaComoParametro(const QDate& fecha) const {
    return fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

bool Motor::preparaPuntosDeGuardado() const {
    return false;
}

bool Motor::usaDiccionarioDeNombres() const {
    return false;
}

bool Motor::preparaBaseQt(QSqlDatabase&) const {
    return true;
}

QString Motor::callaAvisos() const {
    return QString();
}

QString Motor::controladorOdbc() const {
    return QStringLiteral("FreeTDS");
}

bool Motor::odbcPorServicio() const {
    return false;
}

bool Motor::marcaServidor() const {
    return false;
}

QString Motor::proveedorOleDb() const {
    return QStringLiteral("SQLOLEDB");
}

QString Motor::cadenaAdoComun(const QString& proveedor, const QString& servidor,
                              const QString& base, const QString& usuario, const QString& clave) {
    return QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") +
           QStringLiteral("Server=") + servidor + QStringLiteral(";") +
           QStringLiteral("Database =") + base + QStringLiteral(";") + QStringLiteral("UId=") +
           usuario + QStringLiteral(";") + QStringLiteral("Pwd=") + clave + QStringLiteral(";");
}

QString Motor::cadenaAdo(const QString& servidor, const QString& base, const QString& usuario,
                         const QString& clave, int puerto, const QString&) const {
    // Our engines' own provider names, and the port when one is set.
    QString t = cadenaAdoComun(nombre(), servidor, base, usuario, clave);
    if (puerto > 0) {
        t += QStringLiteral("Port=") + QString::number(puerto) + QStringLiteral(";");
    }
    return t;
}

int Motor::entradaDelDialogo() const {
    return int(plataforma());
}

QString Motor::describeBase(const QString& base, const QString& servidor, int) const {
    return QStringLiteral("%1 en %2 (%3)").arg(base, servidor, producto());
}
