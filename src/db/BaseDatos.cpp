#include "db/BaseDatos.h"

#include "db/DB_Dll.h"
#include "db/motores/Motor.h"

BaseDatos BaseDatos::delPrograma() {
    return BaseDatos(DB_Dll::instancia());
}

bool BaseDatos::abierta() const {
    return db_->gOpenFlag && db_->gCnn && db_->gCnn->abierta();
}

Conexion* BaseDatos::conexion() const {
    return db_->gCnn.get();
}

const Motor& BaseDatos::motor() const {
    return MotorDe(db_->plataformaEfectiva());
}

CapacidadesMotor BaseDatos::capacidades() const {
    if (!db_->gCnn) {
        return CapacidadesMotor::de(db_->gPlataforma, false);
    }
    return db_->gCnn->capacidades();
}

bool BaseDatos::reconecta() const {
    db_->ReintentaConectar();
    return abierta();
}

QString BaseDatos::usuario() const {
    return db_->gUsuario;
}

QString BaseDatos::textoConexion() const {
    return db_->gConnString;
}

void BaseDatos::abre(const QString& sql, Recordset& rs) const {
    QString s = sql;
    db_->AbrirRecordset(s, rs);
}

void BaseDatos::ejecuta(const QString& sql) const {
    db_->EjecutaConsultaSQL(sql);
}

void BaseDatos::cierra(Recordset& rs) const {
    db_->CierraRecordset(rs);
}

bool BaseDatos::existeEnTabla(const QString& tabla, const QString& valor, const QString& campo,
                              Recordset* rs, const QString& condicion) const {
    return db_->ExisteEnTabla(tabla, valor, campo, rs, 8, condicion, true);
}
