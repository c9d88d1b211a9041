#include "generator/FilaNovedad.h"

#include <cstdio>

const QString FilaNovedad::kCeros9 = QStringLiteral("000000000");
const QString FilaNovedad::kCeros6 = QStringLiteral("000000");
const QString FilaNovedad::kCondIva = QStringLiteral("S");
const QString FilaNovedad::kFijo = QStringLiteral("SS");
const QString FilaNovedad::kPesable = QStringLiteral("I");
const QString FilaNovedad::kSinRubro = QStringLiteral("99");
const QString FilaNovedad::kIva21 = QStringLiteral("21");

const QStringList& FilaNovedad::Encabezados() {
    static const QStringList e = [] {
        QStringList r;
        for (const ColumnaGrilla& c : kColumnasGrilla) {
            r << QString::fromUtf16(c.encabezado.data(), qsizetype(c.encabezado.size()));
        }
        return r;
    }();
    return e;
}

QString FilaNovedad::TextoTipoIva(bool iva21) {
    static const QString cero = QStringLiteral("0");
    static const QString uno = QStringLiteral("1");
    return iva21 ? cero : uno;
}

QString FilaNovedad::TextoTipo(bool pesable) {
    static const QString blanco = QStringLiteral(" ");
    return pesable ? kPesable : blanco;
}

QString FilaNovedad::TextoNoMarcar(bool noMarcar) {
    static const QString cero = QStringLiteral("0");
    static const QString uno = QStringLiteral("1");
    return noMarcar ? uno : cero;
}

QString FilaNovedad::TextoImporte(qint64 milesimas) {
    // The magnitude as an unsigned number: the lowest value has no positive twin.
    const quint64 a = milesimas < 0 ? quint64(0) - quint64(milesimas) : quint64(milesimas);
    char texto[32];
    const int n = std::snprintf(texto, sizeof texto, "%s%06llu%03llu", milesimas < 0 ? "-" : "",
                                static_cast<unsigned long long>(a / 1000),
                                static_cast<unsigned long long>(a % 1000));
    return QString::fromLatin1(texto, n);
}

std::optional<qint64> FilaNovedad::ImporteDeTexto(QStringView texto) {
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QStringView digitos = negativo ? texto.mid(1) : texto;
    // Nine digits at least; eighteen keep clear of the 64-bit limit.
    if (digitos.size() < 9 || digitos.size() > 18) {
        return std::nullopt;
    }
    qint64 v = 0;
    for (QChar c : digitos) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    if (negativo) {
        v = -v;
    }
    // Only the text this value writes stands for it: "0001250500" (one zero
    // too many) or "-000000000" is kept as it is.
    if (TextoImporte(v) != texto) {
        return std::nullopt;
    }
    return v;
}

QString FilaNovedad::Texto(int columna) const {
    if (!propios.isEmpty()) {
        const auto p = propios.constFind(columna);
        if (p != propios.constEnd()) {
            return *p;
        }
    }
    switch (columna) {
    case TipoMov:
        return tipoMov;
    case CodInterno:
        return codInterno;
    case Descripcion:
        return descripcion;
    case Marca:
        return marca;
    case PrecioVenta:
        return TextoImporte(precioVenta);
    case Precio:
        return TextoImporte(precio);
    case Internos:
        return internos;
    case PrecioCosto:
        return TextoImporte(precioCosto);
    case CondIva:
        return condIva;
    case TipoIva:
        return TextoTipoIva(iva21);
    case Fijo:
        return fijo;
    case CodBarra:
        return codBarra;
    case Tipo:
        return TextoTipo(pesable);
    case Rubro:
        return rubro;
    case Aux1:
        return aux1;
    case Aux2:
        return aux2;
    case Id:
        return id;
    case NoMarcar:
        return TextoNoMarcar(noMarcar);
    default:
        return QString();
    }
}

FilaNovedad FilaNovedad::DeTextos(const std::array<QString, Columnas>& c) {
    FilaNovedad f;
    f.tipoMov = c[TipoMov];
    f.codInterno = c[CodInterno];
    f.descripcion = c[Descripcion];
    f.marca = c[Marca];
    f.internos = c[Internos];
    f.condIva = c[CondIva];
    f.fijo = c[Fijo];
    f.codBarra = c[CodBarra];
    f.rubro = c[Rubro];
    f.aux1 = c[Aux1];
    f.aux2 = c[Aux2];
    f.id = c[Id];
    const auto importe = [&](int col, qint64& destino) {
        if (const std::optional<qint64> v = ImporteDeTexto(c[size_t(col)])) {
            destino = *v;
        } else {
            f.propios.insert(col, c[size_t(col)]);
        }
    };
    importe(PrecioVenta, f.precioVenta);
    importe(Precio, f.precio);
    importe(PrecioCosto, f.precioCosto);
    const auto bandera = [&](int col, bool& destino, const QString& si, const QString& no) {
        const QString& t = c[size_t(col)];
        if (t == si) {
            destino = true;
        } else if (t == no) {
            destino = false;
        } else {
            f.propios.insert(col, t);
        }
    };
    bandera(TipoIva, f.iva21, TextoTipoIva(true), TextoTipoIva(false));
    bandera(Tipo, f.pesable, TextoTipo(true), TextoTipo(false));
    bandera(NoMarcar, f.noMarcar, TextoNoMarcar(true), TextoNoMarcar(false));
    return f;
}
