<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Graphique des paramètres du calculateur d'injection : le véhicule du bureau de diagnostic, que
     l'enregistrement nomme, et son calculateur identifiés, choix des paramètres, enregistrement, graphique, liste des enregistrements -->
<arbdiag numfich=more0012>
<cel>
<debut poslig=1 poscol=1 destl=8 destc=1>
<par>
<phrase code=993210>
</phrase>
</par>
</debut>
<act poslig=8 poscol=1 destl=9 destc=1>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
<type>DEMO BREAK
</type>
</typetourisme>
<typeutilitaire>
<type>DEMO FOURGON
</type>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<act poslig=9 poscol=1 destl=2 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
</identification>
</exec>
</act>
<act poslig=2 poscol=1 destl=3 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=993211>
</phrase>
</par>
<famille>INJ
</famille>
<systeme>NRC16
</systeme>
<typemoteur>QV10
</typemoteur>
</lecturezi>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<mpmgraphiques action="selection">
</mpmgraphiques>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<mpmgraphiques action="acquisition">
</mpmgraphiques>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<mpmgraphiques action="restitution">
</mpmgraphiques>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<mpmgraphiques action="list_graph">
</mpmgraphiques>
</act>
<result poslig=7 poscol=1>
<par>
<phrase code=993212>
</phrase>
</par>
</result>
</cel>
