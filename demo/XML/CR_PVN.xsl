<?xml version="1.0" encoding="UTF-8"?>
<!-- The new-vehicle report (PVN, DCU check and battery charge) as a page; phrase codes such as
     "@P140623-THESAU" are expanded in the interface language; the title's phrase is also given as
     the raw form of a tree's text ("$PH$937001"), in the page's "titre" meta element. A battery-charge report says so by
     its file type, or, with the road-test option on, by holding the charge block without the
     blocks of a preparation. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>

  <xsl:template name="phrase">
    <xsl:param name="code"/>
    <xsl:value-of select="rz:phrase(concat('@P', $code, '-THESAU'))"/>
  </xsl:template>

  <!-- One row: the label's phrase and the value, its phrase codes expanded. -->
  <xsl:template name="ligne">
    <xsl:param name="code"/>
    <xsl:param name="valeur"/>
    <tr>
      <th><xsl:call-template name="phrase"><xsl:with-param name="code" select="$code"/></xsl:call-template></th>
      <td><xsl:value-of select="rz:phrase(string($valeur))"/></td>
    </tr>
  </xsl:template>

  <xsl:template name="synthese">
    <xsl:param name="titre"/>
    <xsl:param name="phrase"/>
    <xsl:param name="resultat"/>
    <h2><xsl:call-template name="phrase"><xsl:with-param name="code" select="$titre"/></xsl:call-template></h2>
    <p class="synthese {$resultat}">
      <xsl:value-of select="rz:phrase(string($phrase))"/>
      <xsl:text> </xsl:text>
      <strong><xsl:value-of select="$resultat"/></strong>
    </p>
  </xsl:template>

  <xsl:template match="/CR_PVN">
    <xsl:variable name="type" select="string(XML_InfosGenerales/typeFichier)"/>
    <xsl:variable name="titre">
      <xsl:choose>
        <xsl:when test="$type = '13'">937002</xsl:when>
        <xsl:when test="$type = '16' or (ETAT_CHARGE_BATTERIE and not(PVN_COMPLETE) and not(TESTGLOBAL))">937003</xsl:when>
        <xsl:otherwise>937001</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <html lang="{$iso}">
      <head>
        <title><xsl:call-template name="phrase"><xsl:with-param name="code" select="$titre"/></xsl:call-template></title>
        <!-- The title by its phrase, which the session trace prints in its own language. -->
        <meta name="titre" content="$PH${$titre}"/>
        <style>
          body { font-family: sans-serif; margin: 1em 2em; }
          th { text-align: left; padding-right: 1em; font-weight: normal; color: #444; }
          .NOK { color: #b00000; } .OK { color: #006000; }
        </style>
      </head>
      <body class="langue-{$langue} type-{$type}">
        <h1><xsl:call-template name="phrase"><xsl:with-param name="code" select="$titre"/></xsl:call-template></h1>
        <xsl:apply-templates select="IDENTIFICATION[1]"/>
        <xsl:apply-templates select="ETAT_CHARGE_BATTERIE | PVN_COMPLETE | CAMPAGNE_MODERNISATION"/>
        <xsl:apply-templates select="TESTGLOBAL | TELECODAGE | DOMMAGES | PREPAMECANIQUE | Vidange | Maintenance"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="IDENTIFICATION">
    <h2><xsl:call-template name="phrase"><xsl:with-param name="code" select="'937004'"/></xsl:call-template></h2>
    <table class="identification">
      <xsl:for-each select="../IDENTIFICATION/*">
        <xsl:variable name="code">
          <xsl:choose>
            <xsl:when test="name() = 'Date'">937014</xsl:when>
            <xsl:when test="name() = 'Heure'">937015</xsl:when>
            <xsl:when test="name() = 'Vehicule'">937016</xsl:when>
            <xsl:when test="name() = 'CodeVIN'">937017</xsl:when>
            <xsl:when test="name() = 'NomPreparateur'">937018</xsl:when>
            <xsl:when test="name() = 'PrenomPreparateur'">998640</xsl:when>
            <xsl:when test="name() = 'Site'">937019</xsl:when>
            <xsl:when test="name() = 'Km'">937020</xsl:when>
            <xsl:when test="name() = 'Technicien'">937021</xsl:when>
            <xsl:when test="name() = 'Pays'">937022</xsl:when>
            <xsl:when test="name() = 'VersionCD'">937023</xsl:when>
            <xsl:when test="name() = 'Modele'">937025</xsl:when>
            <xsl:when test="name() = 'Numero_OPR'">135883</xsl:when>
          </xsl:choose>
        </xsl:variable>
        <xsl:if test="string($code) != '' and normalize-space(.) != ''">
          <xsl:call-template name="ligne">
            <xsl:with-param name="code" select="$code"/>
            <xsl:with-param name="valeur" select="."/>
          </xsl:call-template>
        </xsl:if>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="ETAT_CHARGE_BATTERIE">
    <xsl:call-template name="synthese">
      <xsl:with-param name="titre" select="'937011'"/>
      <xsl:with-param name="phrase" select="ECB_Phrase"/>
      <xsl:with-param name="resultat" select="ECB_Synthese"/>
    </xsl:call-template>
    <xsl:if test="normalize-space(ECB_Tension_Batterie) != ''">
      <table>
        <xsl:call-template name="ligne">
          <xsl:with-param name="code" select="'937024'"/>
          <xsl:with-param name="valeur" select="concat(format-number(number(ECB_Tension_Batterie), '0.00'), ' V')"/>
        </xsl:call-template>
      </table>
    </xsl:if>
    <!-- The tester's code, read from the tester or typed by hand, as the report keeps it. -->
    <xsl:if test="normalize-space(ECB_T_CODE) != ''">
      <table class="testeur">
        <xsl:call-template name="ligne">
          <xsl:with-param name="code" select="'140627'"/>
          <xsl:with-param name="valeur" select="ECB_T_CODE"/>
        </xsl:call-template>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template match="PVN_COMPLETE">
    <xsl:if test="normalize-space(PC_Synthese) != ''">
      <xsl:call-template name="synthese">
        <xsl:with-param name="titre" select="'937012'"/>
        <xsl:with-param name="phrase" select="PC_Phrase"/>
        <xsl:with-param name="resultat" select="PC_Synthese"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space(Age_Vehicule) != ''">
      <table>
        <xsl:call-template name="ligne">
          <xsl:with-param name="code" select="'83714'"/>
          <xsl:with-param name="valeur" select="Age_Vehicule"/>
        </xsl:call-template>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template match="CAMPAGNE_MODERNISATION">
    <xsl:call-template name="synthese">
      <xsl:with-param name="titre" select="'937013'"/>
      <xsl:with-param name="phrase" select="CM_Phrase"/>
      <xsl:with-param name="resultat" select="CM_Synthese"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="TESTGLOBAL">
    <h2><xsl:call-template name="phrase"><xsl:with-param name="code" select="'937005'"/></xsl:call-template></h2>
    <table>
      <xsl:for-each select="CALC_TG">
        <tr class="{STATUT_CALC_TG}">
          <th><xsl:value-of select="@name"/></th>
          <td><xsl:value-of select="STATUT_CALC_TG"/></td>
          <td><xsl:for-each select="LibelleDefaut"><div><xsl:value-of select="rz:phrase(string(.))"/></div></xsl:for-each></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="TELECODAGE">
    <h2><xsl:call-template name="phrase"><xsl:with-param name="code" select="'937006'"/></xsl:call-template></h2>
    <xsl:for-each select="CALC_TLCDG">
      <h3><xsl:value-of select="@name"/></h3>
      <table>
        <xsl:for-each select="CODAGE">
          <tr class="{STATUT_CODAGE}">
            <th><xsl:value-of select="rz:phrase(string(@name))"/></th>
            <td><xsl:value-of select="rz:phrase(string(ValeurTelecodage))"/></td>
            <td><xsl:value-of select="STATUT_CODAGE"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="DOMMAGES | PREPAMECANIQUE">
    <h2>
      <xsl:call-template name="phrase">
        <xsl:with-param name="code" select="substring('937007937008', 1 + 6 * number(name() = 'PREPAMECANIQUE'), 6)"/>
      </xsl:call-template>
    </h2>
    <xsl:if test="CodeDommage">
      <ul><xsl:for-each select="CodeDommage"><li><xsl:value-of select="."/></li></xsl:for-each></ul>
    </xsl:if>
    <xsl:for-each select="SERIE">
      <h3><xsl:value-of select="rz:phrase(string(@name))"/></h3>
      <table>
        <xsl:for-each select="ACTION">
          <tr class="{Sanction}">
            <th><xsl:value-of select="rz:phrase(string(Sujet))"/></th>
            <td><xsl:value-of select="Sanction"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="Vidange | Maintenance">
    <xsl:call-template name="synthese">
      <xsl:with-param name="titre" select="substring('937009937010', 1 + 6 * number(name() = 'Maintenance'), 6)"/>
      <xsl:with-param name="phrase" select="''"/>
      <xsl:with-param name="resultat" select="Sanction"/>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
