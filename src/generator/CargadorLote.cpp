#include "generator/CargadorLote.h"

#include "generator/EstadoLote.h"
#include "generator/FilaNovedad.h"
#include "generator/FilaOrigen.h"
#include "generator/ListaPrecios.h"
#include "generator/ReglasLote.h"
#include "generator/RepositorioLote.h"
#include "progress/Dll_Display.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/QlUtil.h"

const QString CargadorLote::kCodigoInvalido =
    QStringLiteral("El código de la novedad debe ser un número entero mayor que cero.");

namespace {
// The stored column each row column is read back from: its own, and for the
// Id cells the batch table's row, which names the row from here on. The mark
// is not stored.
const QStringList& columnasLeidas() {
    static const QStringList r = [] {
        QStringList c;
        for (const ColumnaGrilla& g : kColumnasGrilla) {
            if (g.grabada) {
                c << TablaLote::NombreDe(*g.grabada);
            } else if (g.columna == FilaNovedad::Id) {
                c << QString::fromLatin1(TablaLote::kId.data(), qsizetype(TablaLote::kId.size()));
            } else {
                c << QString();
            }
        }
        return c;
    }();
    return r;
}
} // namespace

ResultadoCarga CargadorLote::CargaLote(qint64 codigo) {
    ResultadoCarga r;
    EstadoLote& v = lote_.estado();
    Pasos pasos([](const ErrorKX& e) { return LoteNovedades::ReportaError(e, "CargaLote"); });
    std::unique_ptr<CursorOrigen> rs;
    bool cartelAbierto = false;
    const auto termina = [&](ResultadoCarga::Estado estado) {
        if (cartelAbierto) {
            lote_.cartel().CartelCerrar();
        }
        rs.reset();
        r.estado = estado;
        v.avisa();
        return r;
    };
    bool abierto = false;
    if (!pasos.paso([&] {
            rs = lote_.repositorio().Lote(codigo);
            abierto = true;
        })) {
        return termina(ResultadoCarga::Estado::Abandonado);
    }
    if (!abierto || !rs || !rs->hay()) {
        return termina(ResultadoCarga::Estado::SinNovedades);
    }
    lote_.cartel().CartelInicio(QStringLiteral("Cargando Datos"), false);
    cartelAbierto = true;
    lote_.IniciaAvance();
    const int total = rs->total();
    const auto campo = [&](const QString& nombre) {
        return QlUtil::NoNulo(rs->fila().Campo(nombre));
    };
    CabeceraLote cabecera;
    if (!pasos.pasos({[&] {
                          cabecera.codigo = codigo;
                          cabecera.textoCodigo = QString::number(codigo);
                          cabecera.fecha = campo(QStringLiteral("fecha"));
                          // The stored batch's list, code and name as recorded together.
                          cabecera.textoLista = campo(QStringLiteral("IdLista"));
                          cabecera.lista = ListaPrecios::Leida(cabecera.textoLista,
                                                               campo(QStringLiteral("Nombre")));
                          r.ruta = campo(QStringLiteral("RUTAARCHIVO"));
                      },
                      [&] {
                          lote_.VaciaLote();
                          // From here on the Id cells name batch-table rows.
                          v.loteRecargado = true;
                          v.cabecera = cabecera;
                      }})) {
        return termina(ResultadoCarga::Estado::Abandonado);
    }
    int leidas = 0;
    while (rs->hay()) {
        const bool sigue = pasos.paso([&] {
            std::array<QString, FilaNovedad::Columnas> celdas;
            const QStringList& columnas = columnasLeidas();
            for (int c = 0; c < FilaNovedad::Columnas; ++c) {
                if (!columnas[c].isEmpty()) {
                    celdas[size_t(c)] = campo(columnas[c]);
                }
            }
            // Every cell as it was stored, TipoIva and Tipo included: a batch
            // sent again must reach the branches byte for byte as it first did.
            v.filas.Agrega(FilaNovedad::DeTextos(celdas));
            ++leidas;
            lote_.MuestraAvance(leidas, total);
        });
        if (!sigue || !pasos.paso([&] { rs->siguiente(); })) {
            r.filas = leidas;
            return termina(ResultadoCarga::Estado::Abandonado);
        }
    }
    r.filas = leidas;
    v.loteRecargado = true;
    return termina(ResultadoCarga::Estado::Cargado);
}
