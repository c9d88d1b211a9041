#include "lookups/RepositorioConsultas.h"

#include "db/BaseDatos.h"
#include "db/Recordset.h"
#include "db/TextoSql.h"
#include "utility_library/Pasos.h"
#include "utility_library/QlTexto.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

namespace {
// A value's text; a text value moved out as it is.
QString tomaTexto(QVariant& v) {
    if (v.typeId() == QMetaType::QString && !v.isNull()) {
        return std::move(*static_cast<QString*>(v.data()));
    }
    return QlUtil::NoNulo(v);
}
} // namespace

RepositorioConsultas::RepositorioConsultas() : RepositorioConsultas(BaseDatos::delPrograma()) {}

RepositorioConsultas::RepositorioConsultas(const BaseDatos& base)
    : base_(std::make_unique<BaseDatos>(base)) {}

RepositorioConsultas::~RepositorioConsultas() = default;

void RepositorioConsultas::abre(const QString& sql) {
    rs_ = std::make_unique<Recordset>();
    base_->abre(sql, *rs_);
}

bool RepositorioConsultas::abierta() const {
    return rs_ && rs_->abierto();
}

void RepositorioConsultas::encolumnar(FilasConsulta& filas, const QString& sql,
                                      const QString& valoresDefault,
                                      const std::function<QString(int)>& nombrePrecio) const {
    filas.encolumnar(*rs_, sql, valoresDefault, nombrePrecio);
}

void RepositorioConsultas::leer(FilasConsulta& filas, const FilasConsulta::Lectura& l) {
    filas.leer(*rs_, l);
}

void RepositorioConsultas::cierra() {
    if (rs_) {
        base_->cierra(*rs_);
        rs_.reset();
    }
}

void RepositorioConsultas::suelta() {
    rs_.reset();
}

QString RepositorioConsultas::sentenciaFamilias() {
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) "
                          "< Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b "
                          "Where IdFamilia<>'' ORDER BY IdFamilia");
}

bool RepositorioConsultas::esDeFamilias(const QString& sql) {
    return sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive);
}

QVector<ArbolConsulta::Fila> RepositorioConsultas::filasArbol(bool conPadre) {
    QVector<ArbolConsulta::Fila> filas;
    // The whole result at once, then the tree in memory.
    if (!rs_ || !rs_->abierto() || rs_->RecordCount() == 0 || rs_->CantidadCampos() == 0) {
        return filas;
    }
    Recordset& rs = *rs_;
    rs.MoveLast();
    rs.MoveFirst();
    filas.reserve(rs.RecordCount());
    const bool padre = conPadre && rs.CantidadCampos() > 2;
    const bool conDescripcion = rs.CantidadCampos() > 1;
    // The rows taken out of the result set: their texts move, none is copied.
    QVector<QVector<QVariant>> todas = rs.TomaFilas();
    for (QVector<QVariant>& v : todas) {
        ArbolConsulta::Fila f;
        f.codigo = tomaTexto(v[0]);
        if (conDescripcion) {
            f.descripcion = tomaTexto(v[1]);
        }
        if (padre && !v[2].isNull()) {
            f.padre = tomaTexto(v[2]);
        }
        filas.append(std::move(f));
    }
    return filas;
}

bool RepositorioConsultas::valorDeCodigo(const QString& tabla, const QString& columna,
                                         const QString& codigo, const QString& campoDevuelto,
                                         QString* valor) const {
    Recordset rs;
    const bool hay = base_->existeEnTabla(tabla, codigo, columna, &rs);
    if (hay) {
        *valor = QlUtil::NoNulo(rs.Campo(campoDevuelto));
    }
    // The value is already read; a result that will not close loses nothing.
    Intenta([&] { base_->cierra(rs); });
    return hay;
}

void RepositorioConsultas::informaFaltante(const QString& codigo,
                                           const QString& descripcion) const {
    base_->ejecuta(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                       "values(") +
        TextoSql::Literal(Regional::fechaHoraGeneral(Reloj::ahora())) + QLatin1Char(',') +
        TextoSql::Literal(QlUtil::FormateaCodigo(codigo, 25)) + QLatin1Char(',') +
        TextoSql::Literal(descripcion) + QLatin1Char(',') + TextoSql::Literal(base_->usuario()) +
        QLatin1Char(')'));
}
