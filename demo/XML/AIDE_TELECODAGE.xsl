<?xml version="1.0" encoding="UTF-8"?>
<!-- The coding help of an ECU: a title, then each parameter with its values and advice. Texts may
     hold phrase codes ("@P473-THESAU"). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>
  <xsl:template match="/AIDE_TELECODAGE">
    <html lang="{$iso}">
      <head>
        <title><xsl:value-of select="rz:phrase(string(TITRE))"/></title>
        <style>
          body { font-family: sans-serif; margin: 1em 2em; }
          h2 { border-bottom: 1px solid #888; }
          td, th { padding: 0.2em 1em; text-align: left; }
          p.conseil { font-style: italic; }
        </style>
      </head>
      <body class="langue-{$langue}">
        <h1><xsl:value-of select="rz:phrase(string(TITRE))"/></h1>
        <xsl:for-each select="PARAMETRE">
          <h2><xsl:value-of select="rz:phrase(string(@nom))"/></h2>
          <table>
            <xsl:for-each select="VALEUR">
              <tr>
                <th><xsl:value-of select="@code"/></th>
                <td><xsl:value-of select="rz:phrase(string(.))"/></td>
              </tr>
            </xsl:for-each>
          </table>
          <xsl:for-each select="CONSEIL">
            <p class="conseil"><xsl:value-of select="rz:phrase(string(.))"/></p>
          </xsl:for-each>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
