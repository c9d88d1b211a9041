#include "cli/ComandoLote.h"

#include "cli/Argumentos.h"
#include "cli/CodigoLote.h"
#include "cli/Comandos.h"
#include "cli/OperadorLote.h"
#include "cli/SesionLote.h"
#include "generator/EstadoLote.h"
#include "generator/FilaNovedad.h"
#include "generator/LoteNovedades.h"
#include "generator/PedidoLote.h"
#include "generator/ReglasLote.h"
#include "generator/VerificadorLote.h"
#include "generator_sql/ParametrosConfigurados.h"
#include "generator_sql/RepositorioLoteSql.h"
#include "generator_sql/TestigoQlReport.h"
#include "progress/Dll_Display.h"
#include "reports/ImpresoraPdf.h"
#include "runtime/IniciaAplicacion.h"
#include "runtime/LineaComando.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/Plural.h"
#include "utility_library/QlReport.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <memory>
#include <optional>

namespace {

struct Rango {
    bool porFamilia = false;
    QString desde, hasta;
};

// The ranges of --articulos and --familias, in the order given; false (told)
// on one without its colon.
bool leeRangos(const Argumentos& a, QList<Rango>& rangos, QTextStream& err) {
    for (const auto& [opcion, r] : std::as_const(a.repetidos)) {
        const auto dos = r.indexOf(QLatin1Char(':'));
        if (dos < 0) {
            err << "--" << opcion << " necesita un rango DESDE:HASTA" << Qt::endl
                << "Vea tarvelo-lote generar --help" << Qt::endl;
            return false;
        }
        rangos << Rango{opcion == QLatin1String("familias"), r.left(dos), r.mid(dos + 1)};
    }
    return true;
}

// --testigo-pdf: the witness question is answered Yes and the witness goes
// to that PDF file.
class TestigoEnPdf {
public:
    TestigoEnPdf(const std::optional<QString>& archivo, LoteNovedades& lote, OperadorLote& op) {
        if (!archivo) {
            return;
        }
        pdf_ = std::make_unique<ImpresoraPdf>(*archivo);
        QlReport::fijaImpresora(pdf_.get());
        lote.fijaImpresor(&testigo_);
        op.aceptaTestigo(true);
    }
    ~TestigoEnPdf() {
        if (pdf_) {
            QlReport::fijaImpresora(nullptr);
        }
    }
    // The exit code once the batch was written: a witness asked for and not
    // written is a failure the scheduler must see.
    int verifica(int codigo, const std::optional<QString>& archivo, QTextStream& err) const {
        if (codigo != CodigoLote::Generado || !pdf_ || pdf_->impresiones() > 0) {
            return codigo;
        }
        err << "No se pudo escribir el testigo en " << *archivo << Qt::endl;
        return CodigoLote::Abandonado;
    }

private:
    TestigoQlReport testigo_;
    std::unique_ptr<ImpresoraPdf> pdf_;
};

// The path label as "Examinar" leaves it for a folder.
QString rutaDeCarpeta(const QString& carpeta) {
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(carpeta)).absolutePath() +
                                    QStringLiteral("/CAMBIOS.TXT"));
}

bool carpetaExiste(const QString& carpeta, QTextStream& err) {
    const QFileInfo fi(QDir::fromNativeSeparators(carpeta));
    if (!fi.isDir()) {
        err << "La carpeta no existe: " << carpeta << Qt::endl;
        return false;
    }
    return true;
}

int codigoDeGeneracion(const ResultadoGeneracion& r) {
    using E = ResultadoGeneracion::Estado;
    switch (r.estado) {
    case E::Generado:
    case E::Regenerado:
        return CodigoLote::Generado;
    case E::NadaQueGenerar:
        return CodigoLote::SinNovedades;
    case E::SinLista:
    case E::CodigoInvalido:
    case E::SinCarpeta:
    case E::FueraDeFormato:
        return CodigoLote::Invalido;
    case E::ConAlertas:
        return CodigoLote::ConAlertas;
    case E::Declinado:
    case E::Abandonado:
        break;
    }
    return CodigoLote::Abandonado;
}

void resumen(QTextStream& out, const char* que, const ResultadoGeneracion& r) {
    out << que << " codigo=" << r.codigo << " filas=" << r.filas << " cambios=\"" << r.rutaCambios
        << "\" balanza=\"" << r.rutaBalanza << "\"" << Qt::endl;
}

// The batch code a command requires (present: the reader checked it); none
// (after saying why) when it is no whole number.
std::optional<qint64> codigoRequerido(const Argumentos& a, QTextStream& err) {
    const QString texto = a.valor("codigo").value_or(QString());
    const std::optional<qint64> numero = ReglasLote::LeeCodigo(texto);
    if (!numero) {
        err << "El código del lote debe ser un número entero, sin signo: " << texto << Qt::endl;
    }
    return numero;
}

// The batch's header from generar's options: the code given (a new one) or
// the next free one, the date, and the list confirmed against the database.
// An exit code when the options cannot make one.
std::optional<int> cabeceraDeOpciones(LoteNovedades& lote, const std::optional<QString>& codigo,
                                      const QString& lista, const QDate& fecha,
                                      CabeceraLote& cabecera, QTextStream& err) {
    try {
        if (codigo) {
            const LoteNovedades::CodigoRevisado c = lote.RevisaCodigo(*codigo);
            switch (c.estado) {
            case LoteNovedades::EstadoCodigo::Invalido:
                err << "El código del lote debe ser un número entero entre 1 y "
                    << lote.MaximoCodigo() << ": " << codigo->trimmed() << Qt::endl;
                return CodigoLote::Invalido;
            case LoteNovedades::EstadoCodigo::Existente:
                err << "El lote " << c.codigo
                    << " ya existe; generar no regenera lotes (use regenerar)" << Qt::endl;
                return CodigoLote::Invalido;
            case LoteNovedades::EstadoCodigo::Nuevo:
                break;
            }
            cabecera.codigo = c.codigo;
        } else {
            cabecera.codigo = lote.ProximoCodigo();
        }
        cabecera.textoCodigo = QString::number(*cabecera.codigo);
        cabecera.fecha = Regional::fechaCorta(fecha);
        cabecera.textoLista = lista.trimmed();
        cabecera.lista = lote.ConfirmaLista(lista).lista;
    } catch (const FalloKX& f) {
        err << f.error().descripcion << Qt::endl;
        return CodigoLote::Abandonado;
    }
    if (!cabecera.lista) {
        err << "La lista de precios ingresada es inexistente: " << lista << Qt::endl;
        return CodigoLote::Invalido;
    }
    return std::nullopt;
}

// The options of "generar" that need no database: false, told, when one is wrong.
bool opcionesDeGenerar(const Argumentos& a, QTextStream& err) {
    const QString lista = a.valor("lista").value_or(QString());
    const auto codigo = a.valor("codigo");
    const auto letra = a.valor("letra");
    if (!ReglasLote::LeeLista(lista)) {
        err << "La lista admite hasta 4 caracteres: " << lista << Qt::endl;
        return false;
    }
    if (codigo && !ReglasLote::FormaDeCodigo(*codigo)) {
        err << "El código del lote debe ser un número entero mayor que cero: " << *codigo
            << Qt::endl;
        return false;
    }
    if (letra && letra->trimmed().size() > 4) {
        err << "--letra admite hasta 4 letras" << Qt::endl;
        return false;
    }
    return true;
}

// The batch's rows: the pending load, then each range given. False when a
// load was left.
bool cargaFilas(LoteNovedades& lote, PedidoLote& pedido, const Argumentos& a,
                const QList<Rango>& rangos, QTextStream& err) {
    const ResultadoCarga carga = lote.CargaNovedades(pedido);
    if (!lote.estado().textoRecuperacion.isEmpty()) {
        err << lote.estado().textoRecuperacion << Qt::endl;
    }
    if (carga.estado == ResultadoCarga::Estado::Abandonado) {
        return false;
    }
    pedido.rango.letra = a.valor("letra").value_or(QStringLiteral("M"));
    pedido.rango.marca = a.bandera("marcar");
    for (const Rango& r : rangos) {
        pedido.rango.porFamilia = r.porFamilia;
        pedido.rango.desde = r.desde;
        pedido.rango.hasta = r.hasta;
        const ResultadoCarga manual = lote.CargaManual(pedido);
        if (manual.estado == ResultadoCarga::Estado::Abandonado ||
            manual.estado == ResultadoCarga::Estado::Cancelado) {
            return false;
        }
    }
    return true;
}

// The prices that alerted, one line each, and whether they stopped the batch.
void informaAlertas(const ResultadoGeneracion& g, QTextStream& err) {
    if (g.alertas.isEmpty()) {
        return;
    }
    err << Plural(g.alertas.size(), QStringLiteral("1 precio con alerta"),
                  QStringLiteral("%1 precios con alerta"))
        << (g.estado == ResultadoGeneracion::Estado::ConAlertas
                ? ": no se generó el lote (use --acepta-alertas para generarlo)"
                : "")
        << Qt::endl;
    for (const QString& al : g.alertas) {
        err << "  " << al << Qt::endl;
    }
}
} // namespace

int ComandoGenerar(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("generar", args, a, out, err)) {
        return *fin;
    }
    QList<Rango> rangos;
    if (!leeRangos(a, rangos, err) || !opcionesDeGenerar(a, err)) {
        return CodigoLote::Invalido;
    }
    const QString lista = *a.valor("lista");
    const QString carpeta = *a.valor("carpeta");
    const auto codigo = a.valor("codigo");
    SesionLote sesion(err);
    sesion.op().estricto(a.bandera("estricto"));
    sesion.op().aceptaAlertas(a.bandera("acepta-alertas"));
    if (!sesion.fijaDia(a, true)) {
        return CodigoLote::Invalido;
    }
    QDate fechaLote = Reloj::hoy();
    if (const auto fecha = a.valor("fecha")) {
        fechaLote = Regional::leeFecha(*fecha);
        if (!fechaLote.isValid()) {
            err << "Debe ingresar un formato de fecha válido: " << *fecha << Qt::endl;
            return CodigoLote::Invalido;
        }
    }
    if (!carpetaExiste(carpeta, err) || !sesion.fijaEspera(a)) {
        return CodigoLote::Invalido;
    }
    if (const int r = sesion.abre(a); r != CodigoLote::Generado) {
        return r;
    }
    LoteNovedades& lote = sesion.lote();
    const TestigoEnPdf testigo(a.valor("testigo-pdf"), lote, sesion.op());
    PedidoLote pedido;
    if (const std::optional<int> r =
            cabeceraDeOpciones(lote, codigo, lista, fechaLote, pedido.cabecera, err)) {
        return *r;
    }
    sesion.op().aceptaOtroCodigo(!codigo);
    pedido.ruta = rutaDeCarpeta(carpeta);
    pedido.recupera = !a.bandera("sin-recuperar");

    if (!cargaFilas(lote, pedido, a, rangos, err)) {
        // A load cut short is said as the window marks it.
        if (lote.estado().cargaIncompleta) {
            err << lote.estado().cargaIncompleta->texto() << Qt::endl;
        }
        return CodigoLote::Abandonado;
    }
    const ResultadoGeneracion g = lote.Genera(pedido);
    informaAlertas(g, err);
    int codigoSalida = testigo.verifica(codigoDeGeneracion(g), a.valor("testigo-pdf"), err);
    if (codigoSalida == CodigoLote::Generado) {
        resumen(out, "generada", g);
        // Published as the window's Yes publishes it, but a scheduler must
        // be able to tell it from a clean batch.
        if (sesion.op().huboFueraDeFormato()) {
            err << "El lote " << g.codigo
                << " se publicó con registros fuera del formato fijo (código de salida 5)"
                << Qt::endl;
            codigoSalida = CodigoLote::FueraDeFormato;
        }
    }
    return codigoSalida;
}

int ComandoRegenerar(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("regenerar", args, a, out, err)) {
        return *fin;
    }
    const auto carpeta = a.valor("carpeta");
    const std::optional<qint64> numero = codigoRequerido(a, err);
    if (!numero) {
        return CodigoLote::Invalido;
    }
    SesionLote sesion(err);
    sesion.op().aceptaRegenerar(true);
    if (!sesion.fijaDia(a, false) || (carpeta && !carpetaExiste(*carpeta, err)) ||
        !sesion.fijaEspera(a)) {
        return CodigoLote::Invalido;
    }
    if (const int r = sesion.abre(a); r != CodigoLote::Generado) {
        return r;
    }
    LoteNovedades& lote = sesion.lote();
    const TestigoEnPdf testigo(a.valor("testigo-pdf"), lote, sesion.op());
    const ResultadoCarga carga = lote.CargaLote(*numero);
    switch (carga.estado) {
    case ResultadoCarga::Estado::Cargado:
        break;
    case ResultadoCarga::Estado::SinNovedades:
        err << "No existe el lote " << *numero << Qt::endl;
        return CodigoLote::Invalido;
    case ResultadoCarga::Estado::Rechazado:
        return CodigoLote::Invalido;
    case ResultadoCarga::Estado::Cancelado:
    case ResultadoCarga::Estado::Abandonado:
        return CodigoLote::Abandonado;
    }
    // The stored batch under its recorded header, into its recorded folder
    // or the one given.
    PedidoLote pedido;
    pedido.ruta = carpeta ? rutaDeCarpeta(*carpeta) : carga.ruta;
    const ResultadoGeneracion g = lote.Genera(pedido);
    const int codigoSalida = testigo.verifica(codigoDeGeneracion(g), a.valor("testigo-pdf"), err);
    if (codigoSalida == CodigoLote::Generado) {
        resumen(out, "regenerada", g);
    }
    return codigoSalida;
}

int ComandoVerificar(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("verificar", args, a, out, err)) {
        return *fin;
    }
    const std::optional<qint64> numero = codigoRequerido(a, err);
    if (!numero) {
        return CodigoLote::Invalido;
    }
    SesionLote sesion(err);
    if (const int r = sesion.abre(a); r != CodigoLote::Generado) {
        return r;
    }
    const ResultadoVerificacion v = VerificadorLote(sesion.lote()).Verifica(*numero);
    for (const QString& linea : v.lineas) {
        out << linea << Qt::endl;
    }
    switch (v.estado) {
    case ResultadoVerificacion::Estado::Iguales:
        out << "verificada codigo=" << *numero << " iguales" << Qt::endl;
        return CodigoLote::Generado;
    case ResultadoVerificacion::Estado::Difieren:
        out << "verificada codigo=" << *numero << " difieren" << Qt::endl;
        return CodigoLote::Difiere;
    case ResultadoVerificacion::Estado::NoExiste:
        err << "No existe el lote " << *numero << Qt::endl;
        return CodigoLote::Invalido;
    case ResultadoVerificacion::Estado::Abandonado:
        break;
    }
    return CodigoLote::Abandonado;
}

int ComandoJornada(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("jornada", args, a, out, err)) {
        return *fin;
    }
    const std::optional<QTime> corte = LeeCorte(a, err);
    if (!corte) {
        return CodigoLote::Invalido;
    }
    out << Reloj::diaDeTrabajo(Reloj::ahora(), *corte).toString(Qt::ISODate) << Qt::endl;
    return CodigoLote::Generado;
}
