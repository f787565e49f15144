-- Errors of the server services: the text that explains an error given by its code, and one
-- given by its number, shown to the technician after a refused over-equipment record or a refused
-- remote update of the tool.
CREATE TABLE STC_CODE_ERREUR (
    CODE_ERREUR VARCHAR(12) NOT NULL,
    TEXTE       VARCHAR(255) NOT NULL,
    CONSTRAINT PK_STC_CODE_ERREUR PRIMARY KEY (CODE_ERREUR)
);

CREATE TABLE STC_NUMERO_ERREUR (
    NUMERO_ERREUR INTEGER NOT NULL,
    TEXTE         VARCHAR(255) NOT NULL,
    CONSTRAINT PK_STC_NUMERO_ERREUR PRIMARY KEY (NUMERO_ERREUR)
);

GRANT SELECT ON STC_CODE_ERREUR TO PUBLIC;
GRANT SELECT ON STC_NUMERO_ERREUR TO PUBLIC;

INSERT INTO STC_CODE_ERREUR (CODE_ERREUR, TEXTE) VALUES ('MSE001', ' Le panier des remontées ne peut pas recevoir l''enregistrement');
INSERT INTO STC_CODE_ERREUR (CODE_ERREUR, TEXTE) VALUES ('MSE002', ' Véhicule inconnu du serveur');
INSERT INTO STC_CODE_ERREUR (CODE_ERREUR, TEXTE) VALUES ('MSD101', ' Aucune mise à jour n''est disponible pour cet outil');
INSERT INTO STC_NUMERO_ERREUR (NUMERO_ERREUR, TEXTE) VALUES (1, ' Le serveur ne répond pas');
INSERT INTO STC_NUMERO_ERREUR (NUMERO_ERREUR, TEXTE) VALUES (3, ' Enregistrement refusé par le serveur');
