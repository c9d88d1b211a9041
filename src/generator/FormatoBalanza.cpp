#include "generator/FormatoBalanza.h"

#include "generator/ArticulosBalanza.h"
#include "generator/FilaNovedad.h"
#include "generator/FilasLote.h"
#include "generator/FormatoNovedad.h"
#include "utility_library/Cp1252.h"
#include "utility_library/QlUtil.h"

const QString FormatoBalanza::kNombre = QStringLiteral("BALANZA.TXT");

std::optional<double> FormatoBalanza::CodigoDeBalanza(const FilasLote& filas, int fila) {
    const double codigo = QlUtil::TextoAMoneda(filas.Texto(fila, FilaNovedad::CodInterno));
    if (!(codigo < 10000)) {
        return std::nullopt;
    }
    return codigo;
}

QString FormatoBalanza::Clave(double codigo) {
    return QlUtil::FormateaCodigo(FormatoNovedad::Patron(codigo, 6), 25);
}

void FormatoBalanza::Anticipa(const FilasLote& filas, int desde, int hasta) {
    QStringList claves;
    for (int fila = desde; fila < hasta; ++fila) {
        if (const std::optional<double> codigo = CodigoDeBalanza(filas, fila)) {
            claves << Clave(*codigo);
        }
    }
    if (!claves.isEmpty()) {
        articulos_.Anticipa(claves);
    }
}

namespace {
constexpr int kLargoDescripcion = 60;

// The fields whose length follows the row's cells: the category, the PLU
// (written twice) and the price, each as its digit pattern.
struct Campos {
    QString rubro, plu, precio;
};

Campos campos(const FilasLote& filas, int fila) {
    return {
        FormatoNovedad::Patron(filas.Texto(fila, FilaNovedad::Rubro).trimmed(), 2),
        FormatoNovedad::Patron(filas.Texto(fila, FilaNovedad::CodInterno).right(5).trimmed(), 5),
        FormatoNovedad::Patron(filas.Texto(fila, FilaNovedad::Precio).left(8).trimmed(), 8)};
}
} // namespace

std::optional<QString> FormatoBalanza::Registro(const FilasLote& filas, int fila) {
    const std::optional<double> codigo = CodigoDeBalanza(filas, fila);
    if (!codigo) {
        return std::nullopt;
    }
    QString modoVenta = QStringLiteral("1");
    ArticulosBalanza::Articulo art;
    if (articulos_.Busca(Clave(*codigo), art) && art.pesable) {
        modoVenta = art.idUnidad.trimmed().compare(unidadKG_.trimmed(), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("0")
                        : QStringLiteral("1");
    }
    const Campos c = campos(filas, fila);
    QString registro = c.rubro;
    registro += c.plu;
    registro += c.plu;
    registro += c.precio;
    registro += modoVenta;
    registro += QlUtil::AjustaTexto(
        filas.Texto(fila, FilaNovedad::Descripcion).left(kLargoDescripcion).trimmed(),
        kLargoDescripcion);
    return registro;
}

QByteArray FormatoBalanza::Codifica(const QString& registro) const {
    return Cp1252::codifica(registro);
}

std::optional<HallazgoFormato> FormatoBalanza::Revisa(const FilasLote& filas, int fila) {
    if (!CodigoDeBalanza(filas, fila)) {
        return std::nullopt;
    }
    // The record's length without the record: the sale mode is one
    // character and the description is cut or filled to its width, so
    // neither the article lookup nor the text is needed.
    const Campos c = campos(filas, fila);
    const qsizetype largo =
        c.rubro.size() + 2 * c.plu.size() + c.precio.size() + 1 + kLargoDescripcion;
    if (largo == kLargo) {
        return std::nullopt;
    }
    HallazgoFormato h;
    h.tipo = HallazgoFormato::Tipo::LargoBalanza;
    h.archivo = kNombre;
    h.largo = int(largo);
    h.esperado = kLargo;
    return h;
}
