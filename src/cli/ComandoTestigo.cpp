#include "cli/ComandoTestigo.h"

#include "cli/Argumentos.h"
#include "cli/CodigoLote.h"
#include "cli/Comandos.h"
#include "cli/SesionLote.h"
#include "generator/ReglasLote.h"
#include "reports/ErroresReporte.h"
#include "reports/ImpresionLote.h"
#include "utility_library/ErrorKX.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

int ComandoTestigo(const QStringList& argumentos, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("testigo", argumentos, a, out, err)) {
        return *fin;
    }
    const std::optional<QString> linea = LineaDeLaSuite(a, err);
    if (!linea) {
        return CodigoLote::Invalido;
    }
    QString codigo = a.valor("codigo").value_or(QString());
    const QString archivo = a.valor("pdf").value_or(QString());
    const bool etiquetas = a.bandera("etiquetas");
    codigo = codigo.trimmed();
    // Read as every other command reads a batch code.
    const std::optional<qint64> numero = ReglasLote::LeeCodigo(codigo);
    if (!numero) {
        err << "El código del lote debe ser un número entero, sin signo: " << codigo << Qt::endl;
        return CodigoLote::Invalido;
    }
    const QFileInfo destino(archivo);
    if (!destino.absoluteDir().exists()) {
        err << "La carpeta del PDF no existe: " << QDir::toNativeSeparators(destino.absolutePath())
            << Qt::endl;
        return CodigoLote::Invalido;
    }
    if (destino.isDir()) {
        err << "--pdf nombra una carpeta, no un archivo: " << archivo << Qt::endl;
        return CodigoLote::Invalido;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "testigo necesita una QGuiApplication (fuentes para el PDF)" << Qt::endl;
        return CodigoLote::Abandonado;
    }
    if (const int r = IniciaSinDialogo(*linea, err); r != CodigoLote::Generado) {
        return r;
    }
    try {
        const int paginas = ImprimeLotePdf(*numero, etiquetas, archivo);
        out << "testigo codigo=" << codigo << " reporte=" << (etiquetas ? "MA_PRE3" : "RP_Tarvelo")
            << " paginas=" << paginas << " pdf=\""
            << QDir::toNativeSeparators(destino.absoluteFilePath()) << "\"" << Qt::endl;
    } catch (const FalloKX& e) {
        err << e.error().descripcion << Qt::endl;
        // A batch that does not exist is bad input, not a failure of the run.
        return e.error().numero == ErroresReporte::kSinFilas ? CodigoLote::Invalido : CodigoLote::Abandonado;
    }
    return CodigoLote::Generado;
}
