-- System-diagnosis database (file MDIAG.FDB in the folder of "PATH_BD_MDIAG=").
-- UTF-8 text; the database keeps its texts in Windows-1252.

-- The code of each ECU family, by the family's name.
CREATE TABLE FAMCODE (
    NOMFAMILLE  VARCHAR(64) NOT NULL,
    CODEFAMILLE VARCHAR(16) NOT NULL,
    CONSTRAINT PK_FAMCODE PRIMARY KEY (NOMFAMILLE)
);

-- The program reads with the login of the setup, whoever it is.
GRANT SELECT ON FAMCODE TO PUBLIC;
