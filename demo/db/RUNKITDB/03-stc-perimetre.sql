-- The vehicles whose remote services work on the extended perimeter: the server knows their
-- ECUs' software identity (supplier, system, application, version, edition and references).
CREATE TABLE STC_PERIMETRE_ETENDU (
    NOM_INTERNE VARCHAR(32) NOT NULL,
    CONSTRAINT PK_STC_PERIMETRE_ETENDU PRIMARY KEY (NOM_INTERNE)
);

GRANT SELECT ON STC_PERIMETRE_ETENDU TO PUBLIC;

INSERT INTO STC_PERIMETRE_ETENDU (NOM_INTERNE) VALUES ('X7');
