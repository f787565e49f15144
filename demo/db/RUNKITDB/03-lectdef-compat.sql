-- The vehicles (internal names) that accept the complete fault reading: from their ECUs (the
-- engine's reading request) and from the vehicle (the fault screens' reading key). 1 accepts;
-- a vehicle that is not listed accepts neither.
CREATE TABLE LECTDEF_COMPATIBILITE (
    NOM_INTERNE    VARCHAR(32) NOT NULL,
    ECU_COMPATIBLE SMALLINT DEFAULT 0 NOT NULL,
    VEH_COMPATIBLE SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_LECTDEF_COMPATIBILITE PRIMARY KEY (NOM_INTERNE)
);

GRANT SELECT ON LECTDEF_COMPATIBILITE TO PUBLIC;

-- The demo saloon and estate (ZK) accept it; the later van (ZKU) only from its ECUs.
INSERT INTO LECTDEF_COMPATIBILITE (NOM_INTERNE, ECU_COMPATIBLE, VEH_COMPATIBLE) VALUES ('ZK', 1, 1);
INSERT INTO LECTDEF_COMPATIBILITE (NOM_INTERNE, ECU_COMPATIBLE, VEH_COMPATIBLE) VALUES ('ZKU', 1, 0);
