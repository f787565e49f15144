<?xml version="1.0" encoding="UTF-8"?>
<!-- The fault report: the path that led to the reading, then each ECU with its faults and the
     values the ECU captured with them. Labels may hold phrase codes ("@P473-THESAU"). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>

  <xsl:template name="mot">
    <xsl:param name="fr"/>
    <xsl:param name="en"/>
    <xsl:choose>
      <xsl:when test="$langue = 'FR'"><xsl:value-of select="$fr"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$en"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="/*">
    <html lang="{$iso}">
      <head>
        <title><xsl:value-of select="rz:phrase(string(XML_title))"/></title>
        <style>
          body { font-family: sans-serif; margin: 1em; }
          h1 { font-size: 1.3em; }
          h2 { font-size: 1.1em; margin-top: 1.2em; border-bottom: 1px solid #888; }
          table { border-collapse: collapse; width: 100%; }
          th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
          th { background: #eee; }
          .contexte { font-size: 0.9em; color: #333; }
          table.vehicule { width: auto; margin-bottom: 0.5em; }
          /* The program marks the fault chosen and those consulted, by the rows' ids. */
          tr.consulte td, tr.consulte .contexte { color: #999; }
          tr.choisi td { background: #d6e4f5; }
          tr.choisi td:first-child { box-shadow: inset 4px 0 0 #245; }
        </style>
      </head>
      <body class="langue-{$langue}">
        <h1><xsl:value-of select="rz:phrase(string(XML_title))"/></h1>
        <xsl:apply-templates select="vehicule"/>
        <xsl:apply-templates select="calculateur"/>
      </body>
    </html>
  </xsl:template>

  <!-- The vehicle and the date, each line only when it is known. -->
  <xsl:template match="vehicule">
    <table class="vehicule">
      <xsl:call-template name="ligneVehicule"><xsl:with-param name="code" select="'937016'"/><xsl:with-param name="valeur" select="@type"/></xsl:call-template>
      <xsl:call-template name="ligneVehicule"><xsl:with-param name="code" select="'937017'"/><xsl:with-param name="valeur" select="@vin"/></xsl:call-template>
      <xsl:call-template name="ligneVehicule"><xsl:with-param name="code" select="'937020'"/><xsl:with-param name="valeur" select="@kilometrage"/></xsl:call-template>
      <xsl:call-template name="ligneVehicule"><xsl:with-param name="code" select="'937014'"/><xsl:with-param name="valeur" select="@date"/></xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template name="ligneVehicule">
    <xsl:param name="code"/>
    <xsl:param name="valeur"/>
    <xsl:if test="string($valeur) != ''">
      <tr><th><xsl:value-of select="rz:phrase(concat('@P', $code, '-THESAU'))"/></th><td><xsl:value-of select="$valeur"/></td></tr>
    </xsl:if>
  </xsl:template>

  <xsl:template match="calculateur">
    <h2>
      <xsl:value-of select="@famille"/>
      <!-- An ECU whose accurate type is not known is named by its family alone. -->
      <xsl:if test="string(@type) != '' and @type != 'UNDEFINED'"> (<xsl:value-of select="@type"/>)</xsl:if>
    </h2>
    <table>
      <tr>
        <th><xsl:call-template name="mot"><xsl:with-param name="fr">Code</xsl:with-param><xsl:with-param name="en">Code</xsl:with-param></xsl:call-template></th>
        <th><xsl:call-template name="mot"><xsl:with-param name="fr">Défaut</xsl:with-param><xsl:with-param name="en">Fault</xsl:with-param></xsl:call-template></th>
        <th><xsl:call-template name="mot"><xsl:with-param name="fr">Statut</xsl:with-param><xsl:with-param name="en">Status</xsl:with-param></xsl:call-template></th>
        <th><xsl:call-template name="mot"><xsl:with-param name="fr">Localisation</xsl:with-param><xsl:with-param name="en">Location</xsl:with-param></xsl:call-template></th>
      </tr>
      <xsl:apply-templates select="defaut"/>
    </table>
  </xsl:template>

  <xsl:template match="defaut">
    <tr class="defaut" id="defaut-{count(preceding::defaut)}">
      <!-- A fault is known by its P-code; one the ECU gives none for, by its method code and
           characterisation ("21A"). -->
      <td>
        <xsl:choose>
          <xsl:when test="string(@pcode) != ''">
            <xsl:value-of select="@pcode"/><xsl:if test="string(@caracterisation) != ''"> <xsl:value-of select="@caracterisation"/></xsl:if>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="concat(@codeMethode, @caracterisation)"/></xsl:otherwise>
        </xsl:choose>
      </td>
      <td>
        <xsl:value-of select="rz:phrase(string(libelle))"/>
        <xsl:for-each select="contexte">
          <div class="contexte">
            <xsl:value-of select="rz:phrase(string(@libelle))"/> : <xsl:value-of select="@valeur"/>
            <xsl:text> </xsl:text><xsl:value-of select="rz:phrase(string(@unite))"/>
          </div>
        </xsl:for-each>
      </td>
      <td>
        <xsl:choose>
          <xsl:when test="@statut = '1'"><xsl:call-template name="mot"><xsl:with-param name="fr">Permanent</xsl:with-param><xsl:with-param name="en">Permanent</xsl:with-param></xsl:call-template></xsl:when>
          <xsl:when test="@statut = '2'"><xsl:call-template name="mot"><xsl:with-param name="fr">Fugitif</xsl:with-param><xsl:with-param name="en">Intermittent</xsl:with-param></xsl:call-template></xsl:when>
        </xsl:choose>
      </td>
      <td>
        <xsl:choose>
          <xsl:when test="@localisation = '1'"><xsl:call-template name="mot"><xsl:with-param name="fr">Local</xsl:with-param><xsl:with-param name="en">Local</xsl:with-param></xsl:call-template></xsl:when>
          <xsl:when test="@localisation = '2'"><xsl:call-template name="mot"><xsl:with-param name="fr">Distant</xsl:with-param><xsl:with-param name="en">Remote</xsl:with-param></xsl:call-template></xsl:when>
        </xsl:choose>
      </td>
    </tr>
  </xsl:template>
</xsl:stylesheet>
