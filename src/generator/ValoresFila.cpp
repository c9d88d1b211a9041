#include "generator/ValoresFila.h"

#include "generator/FormatoNovedad.h"
#include "utility_library/QlUtil.h"

ValoresFila::Importe ValoresFila::LeeImporte(const QString& texto) {
    Importe r;
    const double valor = QlUtil::TextoANumero(texto);
    if (const std::optional<qint64> m = FormatoNovedad::Milesimas(valor)) {
        r.milesimas = *m;
    } else {
        r.texto = FormatoNovedad::Importe(valor);
    }
    return r;
}

void ValoresFila::FormateaFila(const QString& ivaPorDefecto, bool letraCompleta) {
    if (!letraCompleta) {
        tipoMov = tipoMov.isEmpty() ? QStringLiteral("C") : tipoMov.mid(2, 1);
    }
    codigo = FormatoNovedad::CodInterno(codigo);
    descripcion = FormatoNovedad::Texto(descripcion, 30);
    marca = FormatoNovedad::Texto(marca, 15);
    precioVenta_ = LeeImporte(precio);
    precio_ = LeeImporte(precio2);
    costo_ = LeeImporte(costo);
    iva21_ = FormatoNovedad::TipoIva(tasaIva, ivaPorDefecto) == FilaNovedad::TextoTipoIva(true);
    codBarra = FormatoNovedad::CodBarra(codBarra, codigo);
    rubro = FormatoNovedad::Rubro(rubro);
    pesable_ = FormatoNovedad::Pesable(pesable) == QLatin1String("1");
}

FilaNovedad ValoresFila::Fila() const {
    FilaNovedad f;
    f.tipoMov = tipoMov;
    f.codInterno = codigo;
    f.descripcion = descripcion;
    f.marca = marca;
    const auto importe = [&](const Importe& i, int columna, qint64& destino) {
        destino = i.milesimas;
        if (!i.texto.isNull()) {
            f.propios.insert(columna, i.texto);
        }
    };
    importe(precioVenta_, FilaNovedad::PrecioVenta, f.precioVenta);
    importe(precio_, FilaNovedad::Precio, f.precio);
    importe(costo_, FilaNovedad::PrecioCosto, f.precioCosto);
    f.iva21 = iva21_;
    f.codBarra = codBarra;
    f.pesable = pesable_;
    f.rubro = rubro;
    f.id = id;
    f.noMarcar = noMarcar;
    return f;
}

QString ValoresFila::TextoPrecio() const {
    return precioVenta_.texto.isNull() ? FilaNovedad::TextoImporte(precioVenta_.milesimas)
                                       : precioVenta_.texto;
}

bool ValoresFila::PrecioPositivo() const {
    return precioVenta_.texto.isNull() ? precioVenta_.milesimas > 0
                                       : QlUtil::TextoAMoneda(precioVenta_.texto) > 0;
}
